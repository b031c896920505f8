// The process on Windows: its working set, and the C runtime's heap walked block by block.
#include "tests/support/this_process.h"

#include <malloc.h>

#include <cstdlib>

#include "platform/win32/windows_api.h"

#include <psapi.h>

std::int64_t ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return 0;
    }
    return std::int64_t(counters.WorkingSetSize);
}

std::int64_t HeapBytesInUse() {
    std::int64_t inUse = 0;
    _HEAPINFO entry{};
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY) {
            inUse += std::int64_t(entry._size);
        }
    }
    return inUse;
}

void SetEnvironmentVariableTo(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}
