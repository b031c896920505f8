#include "tools/edges/process_setup.h"

#include <malloc.h>

#include <climits>

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

// The decoder's buffers are larger than the size above which the C library maps fresh pages
// for every allocation and unmaps them on free; every picture would then fault in and zero each
// of its pages anew, and unmapping stops every worker's core to flush its address translations.
void KeepFreedMemory() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}
