// Running out of memory on demand. A binary that links failing_allocations.cpp replaces the
// global operator new with one that can be armed to throw std::bad_alloc, once, for the k-th
// allocation of at least a given size: pixel buffers are that large, Qt's small internals are
// not, so only the program's own buffers fail.
#pragma once

#include <cstddef>

// Allocations below this many bytes never fail.
inline constexpr std::size_t kLargeAllocationBytes = 4096;

// From now on the k-th allocation (k from 1) of at least kLargeAllocationBytes made on this
// thread throws std::bad_alloc; the ones before and after it succeed. Other threads (Qt's
// and Mesa's helpers) are never failed.
void FailLargeAllocation(int k);

// Disarms; true when the armed allocation was reached and thrown.
bool StopFailingAllocations();
