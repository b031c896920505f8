#include "tools/edges/process_setup.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <system_error>
#include <thread>

#include "imaging/file_replacer.h"

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The signals are blocked in every thread and taken here by sigwait, outside any signal
// handler: so this thread may wait for the lock of the temporary files, which a worker holds
// only while it makes, renames or removes one.
void StopOnTheFirstSignal(sigset_t signals) {
    int received = 0;
    while (sigwait(&signals, &received) != 0) {
    }
    AbandonUnfinishedFiles();
    // Ended by the signal itself, so that the parent sees the signal's status.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(received, &fallback, nullptr);
    raise(received);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, received);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    // Not reached: the workers wait for the lock held above, so the process must end here.
    _exit(128 + received);
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

// The decoder's buffers are larger than the size above which the C library maps fresh pages
// for every allocation and unmaps them on free; every picture would then fault in and zero each
// of its pages anew, and unmapping stops every worker's core to flush its address translations.
void KeepFreedMemory() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

void StopCleanlyOnSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    bool any = false;
    for (const int signal : kStopSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&signals, signal);
            any = true;
        }
    }
    if (!any) {
        return;
    }
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &signals, &before);
    try {
        std::thread(StopOnTheFirstSignal, signals).detach();
    } catch (const std::system_error&) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);  // stopped as by default, then
    }
}
