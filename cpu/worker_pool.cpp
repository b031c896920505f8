#include "cpu/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system_lock.h"

namespace {

// How long a caller done with its own share checks for its helpers before it sleeps: they
// finish about one wake-up (tens of microseconds) after it, and putting it to sleep and waking
// it again would cost as much once more.
constexpr std::chrono::microseconds kJoinSpin{100};

// The tasks of one RunTasks call. Threads claim indices from `next` until none are left.
struct Batch {
    void (*task)(void*, std::size_t) = nullptr;
    void* context = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    // Kept threads inside the batch; each joins with the pool's mutex held, while the batch is
    // open, and leaves with it held as well.
    std::atomic<std::size_t> helpers{0};

    // Runs tasks until every index has been claimed.
    void RunClaimed() {
        for (std::size_t k = next++; k < count; k = next++) {
            task(context, k);
        }
    }
};

class WorkerPool {
public:
    // Never destroyed: its threads wait for work until the process ends, so that leaving the
    // program never waits on them (under Wine that join at exit could hang) and nothing run at
    // exit meets a pool already gone.
    static WorkerPool& Shared() {
        static WorkerPool& pool = *new WorkerPool;
        return pool;
    }

    void Run(std::size_t count, void (*task)(void*, std::size_t), void* context) {
        Batch batch;
        batch.task = task;
        batch.context = context;
        batch.count = count;
        std::size_t woken = 0;
        {
            std::lock_guard lock(m_mutex);
            StartThreads(count - 1);
            if (m_idle > 0) {
                try {
                    m_open.push_back(&batch);
                    woken = std::min(m_idle, count - 1);
                } catch (const std::exception&) {
                    // No memory to offer it: this thread runs every task.
                }
            }
        }
        // Only as many as have a task: each wake-up is a system call, and threads woken for
        // nothing would queue for the mutex in front of those that have work.
        for (std::size_t k = 0; k < woken; ++k) {
            m_work.NotifyOne();
        }
        batch.RunClaimed();
        if (woken == 0) {
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            // No thread joins it from now on.
            std::erase(m_open, &batch);
        }
        if (!HelpersLeftSoon(batch)) {
            std::unique_lock lock(m_mutex);
            m_finished.Wait(lock, [&] { return batch.helpers == 0; });
        }
    }

private:
    WorkerPool() = default;

    // True once no thread is inside batch, false if some still are after kJoinSpin.
    static bool HelpersLeftSoon(const Batch& batch) {
        const auto until = std::chrono::steady_clock::now() + kJoinSpin;
        for (unsigned k = 1; batch.helpers != 0; ++k) {
            // The clock costs more than a look at the counter.
            if (k % 64 == 0 && std::chrono::steady_clock::now() > until) {
                return false;
            }
        }
        return true;
    }

    // Up to one thread fewer than the machine has, started as calls first need them.
    void StartThreads(std::size_t wanted) {
        while (!m_cannotStart && m_threads < std::min(wanted, m_most)) {
            try {
                std::thread([this] { Serve(); }).detach();
                ++m_threads;
                ++m_idle;
            } catch (const std::exception&) {
                m_cannotStart = true;
            }
        }
    }

    [[noreturn]] void Serve() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_work.Wait(lock, [this] { return !m_open.empty(); });
            Batch& batch = *m_open.back();
            ++batch.helpers;
            --m_idle;
            lock.unlock();
            batch.RunClaimed();
            lock.lock();
            ++m_idle;
            // Nothing left to claim: no thread needs to join it any more.
            std::erase(m_open, &batch);
            // The last access to batch: once the count is 0 its caller may return.
            if (--batch.helpers == 0) {
                m_finished.NotifyAll();
            }
        }
    }

    SystemMutex m_mutex;
    SystemCondition m_work;
    SystemCondition m_finished;
    std::vector<Batch*> m_open;  // batches with tasks still to claim
    // Asked once: the answer takes 10 µs natively (a file in /sys read) and 29 µs under Wine,
    // half as long as filtering a share of a small picture.
    const std::size_t m_most = std::max(std::thread::hardware_concurrency(), 1u) - 1;
    bool m_cannotStart = false;
    std::size_t m_threads = 0;  // started
    std::size_t m_idle = 0;     // started and not inside a batch
};

}  // namespace

void RunTasks(std::size_t count, void (*task)(void* context, std::size_t index), void* context) {
    if (count == 0) {
        return;
    }
    if (count == 1) {
        task(context, 0);
        return;
    }
    WorkerPool* pool = nullptr;
    try {
        pool = &WorkerPool::Shared();
    } catch (const std::exception&) {
        // No memory for the pool's own state: this thread runs every task.
        for (std::size_t k = 0; k < count; ++k) {
            task(context, k);
        }
        return;
    }
    pool->Run(count, task, context);
}
