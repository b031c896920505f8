// The kept threads that share a call's work out: every task runs exactly once, tasks of one call
// run at the same time when the machine has threads to spare, a call returns only after its
// tasks, and calls from many threads at once all finish.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "cpu/worker_pool.h"

namespace {

using namespace std::chrono_literals;

// How often each index ran.
std::vector<int> RunCounts(std::size_t count) {
    std::vector<std::atomic<int>> runs(count);
    auto task = [&](std::size_t k) { ++runs[k]; };
    RunTasks(count, task);
    std::vector<int> counts;
    for (const auto& run : runs) {
        counts.push_back(run.load());
    }
    return counts;
}

class EveryTaskOnce : public testing::TestWithParam<std::size_t> {};

TEST_P(EveryTaskOnce, RunsEachIndexExactlyOnce) {
    EXPECT_EQ(RunCounts(GetParam()), std::vector<int>(GetParam(), 1));
}

INSTANTIATE_TEST_SUITE_P(Counts, EveryTaskOnce, testing::Values(0, 1, 2, 15, 1000),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return std::to_string(info.param) + "Tasks";
                         });

TEST(WorkerPool, TasksOfOneCallRunAtTheSameTime) {
    if (std::thread::hardware_concurrency() < 2) {
        GTEST_SKIP() << "one hardware thread: the caller runs every task itself";
    }
    // Each task waits for the other to have started: run one after the other, neither would see
    // the other within the time allowed.
    std::atomic<int> started{0};
    std::atomic<bool> sawBoth[2] = {false, false};
    auto task = [&](std::size_t k) {
        ++started;
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (started.load() < 2 && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        sawBoth[k] = started.load() == 2;
    };
    RunTasks(2, task);
    EXPECT_TRUE(sawBoth[0]);
    EXPECT_TRUE(sawBoth[1]);
}

// As many tasks as the call has run at the same time, up to the machine's threads: each waits
// for all the others to have started, which only enough threads running at once can satisfy.
class TasksAtTheSameTime : public testing::TestWithParam<std::size_t> {};

TEST_P(TasksAtTheSameTime, AllOfOneCallRunAtOnceWhenThreadsAreFree) {
    const std::size_t count = GetParam() == 0 ? std::thread::hardware_concurrency() : GetParam();
    if (count < 2 || std::thread::hardware_concurrency() < count) {
        GTEST_SKIP() << "fewer hardware threads than tasks: some must wait for others";
    }
    // The first call may find threads just started, not yet asleep; the later ones wake them.
    for (int call = 0; call < 3; ++call) {
        std::this_thread::sleep_for(20ms);
        std::atomic<std::size_t> started{0};
        std::vector<std::atomic<bool>> sawAll(count);
        auto task = [&](std::size_t k) {
            ++started;
            // Far longer than threads take to start, even on a machine that is busy.
            const auto until = std::chrono::steady_clock::now() + 30s;
            while (started.load() < count && std::chrono::steady_clock::now() < until) {
                std::this_thread::yield();
            }
            sawAll[k] = started.load() == count;
        };
        RunTasks(count, task);
        for (std::size_t k = 0; k < count; ++k) {
            EXPECT_TRUE(sawAll[k]) << "task " << k << " of call " << call;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, TasksAtTheSameTime, testing::Values(3, 5, 0),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return info.param == 0 ? std::string("OnePerHardwareThread")
                                                    : std::to_string(info.param) + "Tasks";
                         });

// A call returns only once its helpers' tasks have ended, whether they end while the caller
// still looks for them or long after it has gone to sleep.
class ReturnsAfterItsTasks : public testing::TestWithParam<std::chrono::microseconds> {};

TEST_P(ReturnsAfterItsTasks, EveryTaskHasEndedWhenTheCallReturns) {
    constexpr std::size_t kTasks = 4;
    for (int call = 0; call < 20; ++call) {
        std::vector<std::atomic<bool>> ended(kTasks);
        // Index 0, which the calling thread claims first unless a helper is quicker, ends at
        // once; the others take their time.
        auto task = [&](std::size_t k) {
            if (k != 0) {
                std::this_thread::sleep_for(GetParam());
            }
            ended[k] = true;
        };
        RunTasks(kTasks, task);
        for (std::size_t k = 0; k < kTasks; ++k) {
            ASSERT_TRUE(ended[k]) << "task " << k << " of call " << call;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TaskLengths, ReturnsAfterItsTasks,
                         testing::Values(0us, 30us, 300us, 5000us),
                         [](const testing::TestParamInfo<std::chrono::microseconds>& info) {
                             return std::to_string(info.param.count()) + "Microseconds";
                         });

TEST(WorkerPool, CallsFromManyThreadsAtOnceAllFinish) {
    constexpr int kCallers = 8;
    constexpr int kCallsEach = 50;
    constexpr std::size_t kTasks = 7;
    std::atomic<long> total{0};
    {
        std::vector<std::jthread> callers;
        for (int c = 0; c < kCallers; ++c) {
            callers.emplace_back([&] {
                for (int call = 0; call < kCallsEach; ++call) {
                    std::atomic<std::size_t> mine{0};
                    // Slow enough that a call returning before its tasks end would show.
                    auto task = [&](std::size_t) {
                        std::this_thread::sleep_for(100us);
                        ++mine;
                        ++total;
                    };
                    RunTasks(kTasks, task);
                    // Returning means every task of this call has finished.
                    ASSERT_EQ(mine.load(), kTasks);
                }
            });
        }
    }
    EXPECT_EQ(total.load(), long{kCallers} * kCallsEach * long{kTasks});
}

}  // namespace
