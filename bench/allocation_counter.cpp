// Replacement of the global operator new and delete that counts the bytes in use. Each block
// carries its size in a header of one max_align_t, so that alignment is kept.

#include "bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);

std::atomic<std::size_t> g_allocated{0};
std::atomic<std::size_t> g_peak{0};

void RaisePeak(std::size_t allocated) {
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (allocated > peak && !g_peak.compare_exchange_weak(peak, allocated)) {
    }
}

}  // namespace

std::size_t AllocatedBytes() {
    return g_allocated.load();
}

void ResetAllocationPeak() {
    g_peak.store(g_allocated.load());
}

std::size_t PeakAllocatedBytes() {
    return g_peak.load();
}

// Out of line: inlined into a caller, the pairing of operator new with free() draws a
// mismatched-allocation warning.
[[gnu::noinline]] void* operator new(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    RaisePeak(g_allocated.fetch_add(size) + size);
    return block + kHeader;
}

[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    g_allocated.fetch_sub(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
