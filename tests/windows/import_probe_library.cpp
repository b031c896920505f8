// A DLL of our own, which no Windows has: the import-table check must name it.

extern "C" __declspec(dllexport) int ContouraImportProbe(int value) {
    return value + 1;
}
