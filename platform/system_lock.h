// Locks and condition variables made of the system's own primitives, for threads that hand
// work to each other many times a second (cpu/worker_pool.cpp). On Linux these are what
// std::mutex and std::condition_variable are; on Windows those are winpthreads' emulation,
// whose contended locks, waits and wakes each go through a kernel object, a round trip to
// wineserver under Wine: waking 14 sleeping threads and waiting for them took 1.3 ms there,
// and 0.18 ms with Windows' own SRW locks and condition variables, as on Linux.
#pragma once

#include <cstddef>
#include <mutex>

// A mutex for std::lock_guard and std::unique_lock; not recursive.
class SystemMutex {
public:
    SystemMutex();
    ~SystemMutex();
    SystemMutex(const SystemMutex&) = delete;
    SystemMutex& operator=(const SystemMutex&) = delete;

    // Blocks until this thread holds the mutex.
    void lock();
    // Releases the mutex, which this thread holds.
    void unlock();

private:
    friend class SystemCondition;
    // The system's lock, made in place: a pointer's worth on Windows, std::mutex's elsewhere.
    alignas(std::max_align_t) unsigned char m_native[64];
};

// A condition variable, waited on with a SystemMutex held.
class SystemCondition {
public:
    SystemCondition();
    ~SystemCondition();
    SystemCondition(const SystemCondition&) = delete;
    SystemCondition& operator=(const SystemCondition&) = delete;

    // Releases the lock's mutex, sleeps until woken (or for no reason), and takes it back.
    void Wait(std::unique_lock<SystemMutex>& lock);
    // Waits until ready() holds, calling it with the mutex held.
    template <typename Predicate>
    void Wait(std::unique_lock<SystemMutex>& lock, Predicate ready) {
        while (!ready()) {
            Wait(lock);
        }
    }
    // Wakes one waiting thread, if any waits.
    void NotifyOne();
    // Wakes every waiting thread.
    void NotifyAll();

private:
    // The system's condition variable, made in place as the mutex's lock is.
    alignas(std::max_align_t) unsigned char m_native[64];
};
