// Runs a batch's pictures on several threads, each taking the next one until none is left.
#pragma once

#include <cstddef>
#include <functional>

// Calls task(i) once for every i in [0, count) on `workers` threads (the calling thread one of
// them; fewer when the system gives no more) and returns when every call has returned. task
// must not throw.
void RunOnWorkers(std::size_t count, unsigned workers,
                  const std::function<void(std::size_t)>& task);
