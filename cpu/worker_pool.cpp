#include "cpu/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system_lock.h"

namespace {

// The tasks of one RunTasks call. Threads claim indices from `next` until none are left.
struct Batch {
    void (*task)(void*, std::size_t) = nullptr;
    void* context = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    std::size_t helpers = 0;  // kept threads inside the batch; guarded by the pool's mutex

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
        bool offered = false;
        {
            std::lock_guard lock(m_mutex);
            StartThreads(count - 1);
            if (m_threads > 0) {
                try {
                    m_open.push_back(&batch);
                    offered = true;
                } catch (const std::exception&) {
                    // No memory to offer it: this thread runs every task.
                }
            }
        }
        if (offered) {
            m_work.NotifyAll();
        }
        batch.RunClaimed();
        if (!offered) {
            return;
        }
        std::unique_lock lock(m_mutex);
        std::erase(m_open, &batch);
        m_finished.Wait(lock, [&] { return batch.helpers == 0; });
    }

private:
    WorkerPool() = default;

    // Up to one thread fewer than the machine has, started as calls first need them.
    void StartThreads(std::size_t wanted) {
        const std::size_t most = std::max(std::thread::hardware_concurrency(), 1u) - 1;
        while (!m_cannotStart && m_threads < std::min(wanted, most)) {
            try {
                std::thread([this] { Serve(); }).detach();
                ++m_threads;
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
            lock.unlock();
            batch.RunClaimed();
            lock.lock();
            // Nothing left to claim: no thread needs to join it any more.
            std::erase(m_open, &batch);
            if (--batch.helpers == 0) {
                m_finished.NotifyAll();
            }
        }
    }

    SystemMutex m_mutex;
    SystemCondition m_work;
    SystemCondition m_finished;
    std::vector<Batch*> m_open;  // batches with tasks still to claim
    bool m_cannotStart = false;
    std::size_t m_threads = 0;  // started, all waiting for work when not running it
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
