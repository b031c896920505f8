// A picture's cost is what its header claims, not what it will touch: the decoders take
// their memory zeroed from the system, so a file that claims more than it holds touches
// little, but the budget cannot know that before decoding.

#include "tools/edges/memory_budget.h"

#include <limits>

#include "platform/available_memory.h"
#include "platform/image_codec.h"

bool MemoryAdmission::CanStart(std::uint64_t ticket, std::uint64_t bytes) const {
    if (ticket != m_nextToStart) {
        return false;
    }
    return m_held == 0 || (m_held <= m_budget && bytes <= m_budget - m_held);
}

void MemoryAdmission::Start(std::uint64_t bytes) {
    m_held += bytes;
    ++m_nextToStart;
}

void MemoryAdmission::Finish(std::uint64_t bytes) {
    m_held -= bytes;
}

MemoryBudget::Reservation MemoryBudget::Reserve(std::uint64_t bytes) {
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_admission.Queue();
    m_changed.wait(lock, [&] { return m_admission.CanStart(ticket, bytes); });
    m_admission.Start(bytes);
    // The next in line may fit as well.
    m_changed.notify_all();
    return Reservation(*this, bytes);
}

MemoryBudget::Place::Place(MemoryBudget& budget) : m_budget(budget) {
    std::unique_lock lock(m_budget.m_mutex);
    m_ticket = m_budget.m_admission.Queue();
    m_budget.m_changed.wait(lock, [&] { return m_budget.m_admission.IsNext(m_ticket); });
}

void MemoryBudget::Place::Hold(std::uint64_t bytes) {
    {
        std::unique_lock lock(m_budget.m_mutex);
        m_budget.m_changed.wait(lock,
                                [&] { return m_budget.m_admission.CanStart(m_ticket, bytes); });
        m_budget.m_admission.Start(bytes);
        m_started = true;
        m_bytes = bytes;
    }
    // The next in line may read its file now.
    m_budget.m_changed.notify_all();
}

MemoryBudget::Place::~Place() {
    {
        const std::lock_guard lock(m_budget.m_mutex);
        if (m_started) {
            m_budget.m_admission.Finish(m_bytes);
        } else {
            m_budget.m_admission.Start(0);
        }
    }
    m_budget.m_changed.notify_all();
}

MemoryBudget::Reservation::~Reservation() {
    {
        const std::lock_guard lock(m_budget.m_mutex);
        m_budget.m_admission.Finish(m_bytes);
    }
    m_budget.m_changed.notify_all();
}

std::uint64_t DefaultMemoryBudget() {
    const std::uint64_t available = AvailableMemoryBytes();
    return available == 0 ? std::numeric_limits<std::uint64_t>::max() : available / 2;
}

std::uint64_t PictureMemory(std::int64_t width, std::int64_t height, std::int32_t bandRows,
                            bool png) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    // Headers give at most 32 bits a side, so this stays within 64 bits.
    const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::uint64_t decoding = pixels * (4 + 3);
    const std::uint64_t encoding = png ? pixels * (3 + 3 + 3) : 0;
    const std::uint64_t band =
        static_cast<std::uint64_t>(width) * 3 * (static_cast<std::uint64_t>(bandRows) + 2);
    return (decoding > encoding ? decoding : encoding) + band;
}

std::uint64_t PictureMemoryOfBytes(std::span<const std::uint8_t> file, std::int32_t bandRows,
                                   bool png, std::uint64_t budget) {
    std::int64_t width = 0, height = 0;
    if (!PeekPictureSize(file, width, height) || width <= 0 || height <= 0 ||
        width > std::numeric_limits<std::uint32_t>::max() ||
        height > std::numeric_limits<std::uint32_t>::max()) {
        return budget;
    }
    return PictureMemory(width, height, bandRows, png) + file.size();
}
