// Heap bytes in use by the benchmark process, counted by its replacement of operator new, so
// that a benchmark can show the peak extra memory of one call.
#pragma once

#include <cstddef>

// Bytes currently allocated through operator new.
std::size_t AllocatedBytes();

// Starts a new peak: from now on PeakAllocatedBytes() is the highest AllocatedBytes() seen.
void ResetAllocationPeak();

// Highest number of bytes allocated at once since the last ResetAllocationPeak().
std::size_t PeakAllocatedBytes();
