// Linux tells in /proc/meminfo, in kB, what it can give without swapping: free memory plus
// the caches it can drop.

#include "platform/available_memory.h"

#include <cstdio>
#include <cstring>

std::uint64_t AvailableMemoryBytes() {
    std::FILE* const file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr) {
        return 0;
    }
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
            break;
        }
    }
    std::fclose(file);
    return std::uint64_t{kilobytes} * 1024;
}
