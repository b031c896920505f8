// The C++ library's mutex and condition variable, which are the system's own here: POSIX
// threads' on futexes.

#include "platform/system_lock.h"

#include <condition_variable>
#include <mutex>
#include <new>

namespace {

static_assert(sizeof(std::mutex) <= 64 && alignof(std::mutex) <= alignof(std::max_align_t));
static_assert(sizeof(std::condition_variable) <= 64 &&
              alignof(std::condition_variable) <= alignof(std::max_align_t));

std::mutex& Native(unsigned char* storage) {
    return *std::launder(reinterpret_cast<std::mutex*>(storage));
}

std::condition_variable& NativeCondition(unsigned char* storage) {
    return *std::launder(reinterpret_cast<std::condition_variable*>(storage));
}

}  // namespace

SystemMutex::SystemMutex() {
    new (m_native) std::mutex;
}

SystemMutex::~SystemMutex() {
    Native(m_native).~mutex();
}

void SystemMutex::lock() {
    Native(m_native).lock();
}

void SystemMutex::unlock() {
    Native(m_native).unlock();
}

SystemCondition::SystemCondition() {
    new (m_native) std::condition_variable;
}

SystemCondition::~SystemCondition() {
    NativeCondition(m_native).~condition_variable();
}

void SystemCondition::Wait(std::unique_lock<SystemMutex>& lock) {
    // The same mutex, held, seen as the std::mutex it is; still held on return.
    std::unique_lock<std::mutex> held(Native(lock.mutex()->m_native), std::adopt_lock);
    NativeCondition(m_native).wait(held);
    held.release();
}

void SystemCondition::NotifyOne() {
    NativeCondition(m_native).notify_one();
}

void SystemCondition::NotifyAll() {
    NativeCondition(m_native).notify_all();
}
