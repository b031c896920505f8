// The process on Windows: its working set, and the bytes its operator new holds, counted as
// they come and go. The system's own accounts of its heaps cannot stand in for the latter:
// under Wine neither HeapWalk, _heapwalk nor the private bytes see a block of a megabyte.
#include "tests/support/this_process.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/win32/windows_api.h"

#include <psapi.h>

namespace {

std::atomic<std::int64_t> g_bytesInUse{0};

// Stored before each block handed out: the block malloc gave, and the size asked for.
struct BlockHeader {
    void* block;
    std::size_t size;
};

void* Allocate(std::size_t size, std::size_t alignment) {
    alignment = std::max(alignment, alignof(std::max_align_t));
    if (size > SIZE_MAX - alignment - sizeof(BlockHeader)) {
        throw std::bad_alloc();
    }
    void* block = std::malloc(size + alignment + sizeof(BlockHeader));
    if (!block) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(block) + sizeof(BlockHeader);
    auto* header =
        reinterpret_cast<BlockHeader*>((start + alignment - 1) / alignment * alignment) - 1;
    *header = {block, size};
    g_bytesInUse += std::int64_t(size);
    return header + 1;
}

void Release(void* p) noexcept {
    if (p) {
        const BlockHeader* header = static_cast<BlockHeader*>(p) - 1;
        g_bytesInUse -= std::int64_t(header->size);
        std::free(header->block);
    }
}

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

std::int64_t ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return 0;
    }
    return std::int64_t(counters.WorkingSetSize);
}

std::int64_t HeapBytesInUse() {
    return g_bytesInUse.load();
}

void SetEnvironmentVariableTo(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}

// Every form is replaced, so that each block goes back to the allocator it came from.
void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, std::size_t(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, std::size_t(alignment));
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
