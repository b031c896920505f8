// How much memory the system can still give the program without swapping: what a batch keeps
// its workers within. Needs no display.
#pragma once

#include <cstdint>

// Bytes of memory available for new allocations now (Linux's MemAvailable, Windows' available
// physical memory); 0 when the system does not tell.
std::uint64_t AvailableMemoryBytes();
