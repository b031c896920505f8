// The batch's memory budget: which pictures run together, for pictures all waiting at once
// and each finishing in the order it started; and what a picture is taken to cost.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tools/edges/memory_budget.h"

namespace {

struct AdmissionCase {
    const char* name;
    std::uint64_t budget;
    std::vector<std::uint64_t> sizes;  // in the order the pictures ask
    // The pictures that start at each step, a step being the end of the oldest one running:
    // "01|2" starts 0 and 1 at once, then 2 when 0 ends.
    const char* together;
};

void PrintTo(const AdmissionCase& c, std::ostream* out) {
    *out << c.name;
}

// Queues every picture, then starts what may start, ends the oldest running, and so on.
std::string RunTogether(const AdmissionCase& c) {
    MemoryAdmission admission(c.budget);
    std::vector<std::uint64_t> tickets;
    for (std::size_t k = 0; k < c.sizes.size(); ++k) {
        tickets.push_back(admission.Queue());
    }
    std::deque<std::size_t> running;
    std::size_t next = 0;
    std::string steps;
    while (next < c.sizes.size() || !running.empty()) {
        std::string started;
        while (next < c.sizes.size() && admission.CanStart(tickets[next], c.sizes[next])) {
            admission.Start(c.sizes[next]);
            running.push_back(next);
            started += std::to_string(next++);
        }
        if (!started.empty()) {
            steps += (steps.empty() ? "" : "|") + started;
        }
        if (running.empty()) {
            return steps + "|stuck";
        }
        admission.Finish(c.sizes[running.front()]);
        running.pop_front();
    }
    return steps;
}

class MemoryAdmissionTest : public ::testing::TestWithParam<AdmissionCase> {};

TEST_P(MemoryAdmissionTest, StartsWhatFitsInTurn) {
    EXPECT_EQ(RunTogether(GetParam()), GetParam().together);
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, MemoryAdmissionTest,
    ::testing::Values(
        AdmissionCase{"AllFit", 100, {30, 30, 30}, "012"},
        AdmissionCase{"ExactlyFull", 100, {50, 50}, "01"},
        AdmissionCase{"TwoAtATime", 100, {40, 40, 40, 40}, "01|2|3"},
        AdmissionCase{"LargerThanTheBudgetRunsAlone", 100, {30, 150, 30}, "0|1|2"},
        AdmissionCase{"SeveralLargerThanTheBudgetOneByOne", 100, {200, 300, 101}, "0|1|2"},
        AdmissionCase{"LargeFirstThenSmallOnesTogether", 100, {150, 10, 20, 30}, "0|123"},
        AdmissionCase{"NoneOvertakesOneThatWaits", 100, {60, 60, 10}, "0|12"},
        AdmissionCase{"SmallOnesFillBesideALargeOne", 100, {70, 20, 10, 50}, "012|3"},
        AdmissionCase{"FreeOnesRunBesideAnything", 100, {100, 0, 0, 1}, "012|3"},
        AdmissionCase{"NoLimit", ~std::uint64_t{0}, {1ull << 40, 1ull << 40}, "01"}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture whose file cannot be read ends its place without holding anything; the next in
// line would wait for it for ever if it kept its turn. Then one larger than the whole budget
// starts, as nothing else is held.
TEST(MemoryBudgetPlaceTest, OneThatEndsWithoutHoldingPassesItsTurnOn) {
    MemoryBudget budget(100);
    { const MemoryBudget::Place unreadable(budget); }
    {
        MemoryBudget::Place next(budget);
        next.Hold(150);
    }
    // All of the budget again, once the large one gave back what it held.
    const MemoryBudget::Reservation after = budget.Reserve(100);
}

TEST(PictureMemoryTest, IsTheDecodersPeakOrThePngEncodersPlusABand) {
    // 4 + 3 bytes a pixel while decoding; 3 + 3 + 3 for PNG; a band of 32 rows and two more.
    EXPECT_EQ(PictureMemory(100, 50, 32, false), 100u * 50 * 7 + 100 * 3 * 34);
    EXPECT_EQ(PictureMemory(100, 50, 32, true), 100u * 50 * 9 + 100 * 3 * 34);
    EXPECT_EQ(PictureMemory(0, 50, 32, false), 0u);
    EXPECT_EQ(PictureMemory(16383, 16383, 1, false), 16383ull * 16383 * 7 + 16383 * 3 * 3);
}

TEST(PictureMemoryTest, OfAFileWithoutAHeaderIsTheWholeBudget) {
    const std::vector<std::uint8_t> noPicture = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    EXPECT_EQ(PictureMemoryOfBytes(noPicture, 32, false, 12345), 12345u);
    EXPECT_EQ(PictureMemoryOfBytes({}, 32, false, 12345), 12345u);
}

}  // namespace
