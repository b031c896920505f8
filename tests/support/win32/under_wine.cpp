#include "tests/support/under_wine.h"

#include "platform/win32/windows_api.h"

bool RunningUnderWine() {
    // Wine's ntdll exports its version; Windows' has no such function.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
