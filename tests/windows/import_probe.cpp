// A program that imports a DLL of our own, for the import-table check to reject.

extern "C" __declspec(dllimport) int ContouraImportProbe(int value);

int main(int argc, char**) {
    return ContouraImportProbe(argc) == argc + 1 ? 0 : 1;
}
