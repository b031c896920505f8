// Windows' slim reader/writer locks and condition variables: their waits and wakes stay in
// the process (under Wine 8 on Linux, futexes), where winpthreads' go through kernel objects.

#include "platform/system_lock.h"

#include <new>

#include "platform/win32/windows_api.h"

namespace {

static_assert(sizeof(SRWLOCK) <= 64 && alignof(SRWLOCK) <= alignof(std::max_align_t));
static_assert(sizeof(CONDITION_VARIABLE) <= 64 &&
              alignof(CONDITION_VARIABLE) <= alignof(std::max_align_t));

SRWLOCK* Native(unsigned char* storage) {
    return std::launder(reinterpret_cast<SRWLOCK*>(storage));
}

CONDITION_VARIABLE* NativeCondition(unsigned char* storage) {
    return std::launder(reinterpret_cast<CONDITION_VARIABLE*>(storage));
}

}  // namespace

SystemMutex::SystemMutex() {
    InitializeSRWLock(new (m_native) SRWLOCK);
}

// An SRW lock holds nothing to release.
SystemMutex::~SystemMutex() = default;

void SystemMutex::lock() {
    AcquireSRWLockExclusive(Native(m_native));
}

void SystemMutex::unlock() {
    ReleaseSRWLockExclusive(Native(m_native));
}

SystemCondition::SystemCondition() {
    InitializeConditionVariable(new (m_native) CONDITION_VARIABLE);
}

SystemCondition::~SystemCondition() = default;

void SystemCondition::Wait(std::unique_lock<SystemMutex>& lock) {
    // Without a timeout it returns only once woken, or for no reason, the lock taken again.
    SleepConditionVariableSRW(NativeCondition(m_native), Native(lock.mutex()->m_native), INFINITE,
                              0);
}

void SystemCondition::NotifyOne() {
    WakeConditionVariable(NativeCondition(m_native));
}

void SystemCondition::NotifyAll() {
    WakeAllConditionVariable(NativeCondition(m_native));
}
