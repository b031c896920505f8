// Running out of memory inside the Sobel filter leaves the caller's buffer as it was. This
// binary replaces the global operator new with one that fails after a set number of calls.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "cpu/sobel_detail.h"
#include "cpu/sobel_filter.h"
#include "tests/cpu/sobel_oracle.h"
#include "tests/cpu/test_pictures.h"

namespace {

// Allocations still allowed before operator new throws; negative: no limit.
std::atomic<long> g_allocationsLeft{-1};

bool TakeAllocation() {
    long left = g_allocationsLeft.load();
    while (left >= 0) {
        if (left == 0) {
            return false;
        }
        if (g_allocationsLeft.compare_exchange_weak(left, left - 1)) {
            return true;
        }
    }
    return true;
}

}  // namespace

// Kept out of line: inlined into a caller, the pairing of operator new with free() draws a
// mismatched-allocation warning.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (!TakeAllocation()) {
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// Calls run with a growing allowance until one completes: every call that ran out of memory
// must have left the buffer untouched, and the one that completed must be right.
template <class Call>
void ExpectUnchangedUntilComplete(const Bytes& picture, const Bytes& expected, Call call) {
    bool failedOnce = false;
    for (long allowance = 0;; ++allowance) {
        Bytes pixels = picture;
        g_allocationsLeft = allowance;
        bool ranOut = false;
        try {
            call(pixels.data());
        } catch (const std::bad_alloc&) {
            ranOut = true;
        }
        g_allocationsLeft = -1;
        if (ranOut) {
            failedOnce = true;
            ASSERT_EQ(pixels, picture) << "after " << allowance << " allocations";
            continue;
        }
        EXPECT_TRUE(failedOnce) << "the filter allocated nothing";
        ASSERT_EQ(pixels, expected);
        return;
    }
}

class SobelMemoryTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(SobelMemoryTest, RunningOutOfMemoryLeavesTheBufferUnchanged) {
    const int width = 40;
    const int height = 30;
    const Bytes picture = TestPicture(width, height, PictureKind::kUniform, 5);
    Bytes expected = picture;
    OracleSobelImage(height, 0, width, expected.data());
    SobelRunOptions options = DefaultSobelRunOptions();
    options.maxThreads = GetParam();
    options.minBytesPerThread = 1;
    ExpectUnchangedUntilComplete(picture, expected, [&](std::uint8_t* pixels) {
        SobelImageWith(options, height, 0, width, pixels);
    });
}

INSTANTIATE_TEST_SUITE_P(Threads, SobelMemoryTest, ::testing::Values(1u, 4u), [](const auto& info) {
    return info.param == 1 ? std::string("OneThread") : std::to_string(info.param) + "Threads";
});

TEST(SobelMemoryDefaultTest, PublicFilterOnAPictureSplitIntoBands) {
    const int width = 800;
    const int height = 600;
    const Bytes picture = TestPicture(width, height, PictureKind::kUniform, 6);
    Bytes expected = picture;
    OracleSobelImage(height, 1, width, expected.data());
    ExpectUnchangedUntilComplete(
        picture, expected, [&](std::uint8_t* pixels) { SobelImage(height, 1, width, pixels); });
}

TEST(SobelMemoryDefaultTest, ChannelOutputKeepsItsArrayWhenMemoryRunsOut) {
    ChannelPlane input;
    input.height = 8;
    input.width = 9;
    input.samples = std::make_unique<std::uint8_t[]>(72);
    ChannelPlane output;
    output.height = 1;
    output.width = 1;
    output.samples = std::make_unique<std::uint8_t[]>(1);
    output.samples[0] = 42;
    const std::uint8_t* array = output.samples.get();
    g_allocationsLeft = 0;
    EXPECT_THROW(SobelChannel(0, input, output), std::bad_alloc);
    g_allocationsLeft = -1;
    EXPECT_EQ(output.samples.get(), array);
    EXPECT_EQ(output.samples[0], 42);
    EXPECT_EQ(output.height, 1);
}

}  // namespace
