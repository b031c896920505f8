#include "tests/faults/failing_allocations.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<std::thread::id> g_armedThread;
std::atomic<int> g_largeAllocationsLeft{0};  // before the one that fails
std::atomic<bool> g_thrown{false};

bool ShouldFail(std::size_t size) {
    if (size < kLargeAllocationBytes || !g_armed.load() ||
        std::this_thread::get_id() != g_armedThread.load()) {
        return false;
    }
    if (g_largeAllocationsLeft.fetch_sub(1) > 0) {
        return false;
    }
    g_armed = false;
    g_thrown = true;
    return true;
}

void* Allocate(std::size_t size) {
    if (ShouldFail(size)) {
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// Aligned blocks come from malloc too, so that every form is released with free: the block is
// the alignment and a pointer larger than asked, and the pointer before the aligned address
// holds the block's own. (Not every C library has aligned_alloc, and Windows's aligned blocks
// need a free of their own.)
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (ShouldFail(size)) {
        throw std::bad_alloc();
    }
    const auto align = static_cast<std::size_t>(alignment);
    if (size > SIZE_MAX - align - sizeof(void*)) {
        throw std::bad_alloc();
    }
    void* block = std::malloc(size + align + sizeof(void*));
    if (!block) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
    void** aligned = reinterpret_cast<void**>((start + align - 1) / align * align);
    aligned[-1] = block;
    return aligned;
}

void FreeAligned(void* p) {
    if (p) {
        std::free(static_cast<void**>(p)[-1]);
    }
}

}  // namespace

void FailLargeAllocation(int k) {
    g_thrown = false;
    g_largeAllocationsLeft = k - 1;
    g_armedThread = std::this_thread::get_id();
    g_armed = true;
}

bool StopFailingAllocations() {
    g_armed = false;
    return g_thrown.exchange(false);
}

// Every form is replaced, so that each allocation and its release meet the same allocator,
// the sanitizers' included. Kept out of line: inlined into a caller, the pairing of operator
// new with free() draws a mismatched-allocation warning.
[[gnu::noinline]] void* operator new(std::size_t size) {
    return Allocate(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return Allocate(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
