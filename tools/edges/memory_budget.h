// The memory a batch's workers hold together, kept within a budget: each picture reserves
// what its header says it will take before it is decoded, and waits until that fits beside
// what the pictures in flight hold. Pictures start in the order they ask; one larger than the
// whole budget starts once nothing else is held, and runs alone.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>

// The bookkeeping alone, without waiting: who may start, in turn. Not safe to share between
// threads without a lock (MemoryBudget holds one).
class MemoryAdmission {
public:
    explicit MemoryAdmission(std::uint64_t budget) : m_budget(budget) {}
    // Takes a place in line; the places start in the order they were taken.
    std::uint64_t Queue() { return m_nextQueued++; }
    // True when ticket is next in line and bytes fit beside what is held, or nothing is held.
    bool CanStart(std::uint64_t ticket, std::uint64_t bytes) const;
    // True when ticket is next in line.
    bool IsNext(std::uint64_t ticket) const { return ticket == m_nextToStart; }
    // Starts the next in line, which now holds bytes.
    void Start(std::uint64_t bytes);
    // Gives back the bytes a started picture held.
    void Finish(std::uint64_t bytes);

private:
    std::uint64_t m_budget;
    std::uint64_t m_held = 0;
    std::uint64_t m_nextQueued = 0;
    std::uint64_t m_nextToStart = 0;
};

class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t bytes) : m_admission(bytes) {}

    // Bytes held while it lives.
    class Reservation {
    public:
        Reservation(MemoryBudget& budget, std::uint64_t bytes) : m_budget(budget), m_bytes(bytes) {}
        ~Reservation();
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

    private:
        MemoryBudget& m_budget;
        std::uint64_t m_bytes;
    };

    // Waits for bytes to fit (see MemoryAdmission::CanStart) and holds them.
    [[nodiscard]] Reservation Reserve(std::uint64_t bytes);

    // A place in line, taken in the order the pictures ask, that waits to be next before the
    // picture's file is read, so that files are read one at a time, in turn, and only the next
    // one's bytes are held outside the budget. It holds nothing until Hold, and gives its turn
    // on when it ends without holding (a file that cannot be read).
    class Place {
    public:
        explicit Place(MemoryBudget& budget);
        ~Place();
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;
        // Waits for bytes to fit beside what is held and holds them while this lives.
        void Hold(std::uint64_t bytes);

    private:
        MemoryBudget& m_budget;
        std::uint64_t m_ticket;
        bool m_started = false;
        std::uint64_t m_bytes = 0;
    };

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    MemoryAdmission m_admission;
};

// The default budget: half the memory the system has available now, so that the batch leaves
// the rest of the machine room; no limit when the system does not tell.
std::uint64_t DefaultMemoryBudget();

// What a picture of width × height pixels takes at its peak on its way through the tool
// with bands of bandRows rows: the platform decoder's own picture at 4 bytes a pixel beside
// its 24-bit copy, and for PNG the edge image and the encoder's copy of it.
std::uint64_t PictureMemory(std::int64_t width, std::int64_t height, std::int32_t bandRows,
                            bool png);

// PictureMemory of the picture the header at the start of its file's bytes claims, plus the
// bytes themselves, held while it decodes; the whole of budget when the header does not tell
// (not a picture), so that such a picture runs alone.
std::uint64_t PictureMemoryOfBytes(std::span<const std::uint8_t> file, std::int32_t bandRows,
                                   bool png, std::uint64_t budget);
