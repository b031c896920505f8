// The process on Linux: /proc for the resident set, glibc's own count of its heap.
#include "tests/support/this_process.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return std::int64_t(resident) * sysconf(_SC_PAGESIZE);
}

std::int64_t HeapBytesInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return std::int64_t(heap.uordblks + heap.hblkhd);
}

void SetEnvironmentVariableTo(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
}
