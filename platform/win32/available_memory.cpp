// Windows tells the physical memory it can give now, without paging out.

#include "platform/available_memory.h"

#include "platform/win32/windows_api.h"

std::uint64_t AvailableMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        return 0;
    }
    return status.ullAvailPhys;
}
