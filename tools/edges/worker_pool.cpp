// std::jthread workers pulling indices from one shared counter: a slow picture holds up only
// its own worker.

#include "tools/edges/worker_pool.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void RunOnWorkers(std::size_t count, unsigned workers,
                  const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            task(i);
        }
    };
    std::vector<std::jthread> threads;
    for (unsigned k = 1; k < workers && k < count; ++k) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the threads there are share the rest
        }
    }
    work();
}
