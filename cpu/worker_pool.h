// Threads kept for the whole run, lent to calls that share their work out, so that such a call
// does not pay for starting threads of its own: a thread costs tens of microseconds to start
// natively and about a millisecond under Wine, as long as filtering an 800 × 600 picture takes.
#pragma once

#include <cstddef>

// Runs task(context, 0) … task(context, count − 1), each once, on the calling thread and as many
// kept threads as are free, and returns when all have returned. Tasks must not throw. Never
// throws itself: without memory or threads to spare, the calling thread runs every task. Safe
// from several threads at once; a caller waiting for its own tasks runs waiting ones meanwhile.
void RunTasks(std::size_t count, void (*task)(void* context, std::size_t index), void* context);

// RunTasks over any callable taking the task's index.
template <typename Task>
void RunTasks(std::size_t count, Task& task) {
    RunTasks(
        count, [](void* context, std::size_t index) { (*static_cast<Task*>(context))(index); },
        &task);
}
