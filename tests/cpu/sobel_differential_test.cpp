// The production Sobel filter against the literal one, byte for byte, over many sizes and
// contents, for each row kernel, on one thread and split into bands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "cpu/sobel_detail.h"
#include "cpu/sobel_filter.h"
#include "tests/cpu/sobel_oracle.h"
#include "tests/cpu/test_pictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The concurrent test picks from this list with c % 4, so its length has to stay in step with that
// index.
const PictureKind kKinds[] = {PictureKind::kUniform, PictureKind::kBlackWhite, PictureKind::kFaint,
                              PictureKind::kRamp};
// Zero asks for dark edges on white and any other value for the cartoon, so 2 catches a filter
// that tests for 1 instead of for nonzero.
const std::uint8_t kCartoonFlags[] = {0, 1, 2};

// One combination of row kernel and thread limit; gtest runs every TEST_P of the suite once for
// each.
struct Run {
    std::string name;
    SobelKernelPath path;
    unsigned threads;
};

void PrintTo(const Run& run, std::ostream* out) {
    *out << run.name;
}

class SobelDifferentialTest : public ::testing::TestWithParam<Run> {
protected:
    // A skip raised here keeps the test body from running, so a kernel the processor cannot
    // execute is never called.
    void SetUp() override {
        if (!SobelKernelPathAvailable(GetParam().path)) {
            GTEST_SKIP() << "this processor lacks the kernel's instruction set";
        }
        m_options.path = GetParam().path;
        m_options.maxThreads = GetParam().threads;
        // With a threshold of one byte, a small picture does not stay on one thread merely for
        // being small; the band code is then exercised on sizes that can be checked exhaustively.
        m_options.minBytesPerThread = 1;
    }

    // Filters one picture both ways and compares every byte.
    void ExpectSameAsOracle(int width, int height, PictureKind kind, std::uint8_t cartoon) {
        // The assertion at the end leaves only this helper, not the loops that call it, so one run
        // can report several failing sizes. The trace tells them apart.
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", kind " +
                     std::to_string(static_cast<int>(kind)) + ", cartoon " +
                     std::to_string(cartoon));
        // The last argument changes with the size, 17 x 9 giving 17009, so that pictures of
        // different sizes do not all start from the same number.
        const Bytes picture = TestPicture(width, height, kind, width * 1000u + height);
        Bytes expected = picture;
        // Both filters work in place, so each gets its own copy of the picture. They take the
        // height first and the width last, the reverse of this helper's order.
        OracleSobelImage(height, cartoon, width, expected.data());
        Bytes actual = picture;
        SobelImageWith(m_options, height, cartoon, width, actual.data());
        ASSERT_EQ(actual, expected);
    }

    SobelRunOptions m_options;
};

// 81 sizes, four kinds and three flags make 972 comparisons. Widths and heights of 1 and 2 belong
// here because they leave no interior sample, and 3 is the first that leaves one.
TEST_P(SobelDifferentialTest, EverySizeUpTo9By9) {
    for (int height = 1; height <= 9; ++height) {
        for (int width = 1; width <= 9; ++width) {
            for (PictureKind kind : kKinds) {
                for (std::uint8_t cartoon : kCartoonFlags) {
                    ExpectSameAsOracle(width, height, kind, cartoon);
                }
            }
        }
    }
}

// A row has (width - 2) * 3 interior samples: 30 at width 12 and 33 at width 13, on either side of
// the 32 bytes of an AVX2 register. None of these widths gives a multiple of 16, so a remainder is
// left at the row's end.
TEST_P(SobelDifferentialTest, OddWidthsAroundTheVectorLength) {
    for (int width : {10, 11, 12, 13, 17, 21, 23, 31, 33, 37, 65, 101, 333}) {
        for (PictureKind kind : kKinds) {
            ExpectSameAsOracle(width, 13, kind, 0);
            ExpectSameAsOracle(width, 12, kind, 1);
        }
    }
}

// The interior of a row grows by 3 samples per width, and 3 shares no factor with 32, so every
// remainder modulo 32 occurs. Heights 40 and 41 leave 38 and 39 interior rows; neither divides by
// 4 or 7, the larger thread limits, so that many bands cannot all be equally tall.
TEST_P(SobelDifferentialTest, EveryWidthUpTo80OnPicturesTallEnoughForBandKernels) {
    for (int width = 1; width <= 80; ++width) {
        for (std::uint8_t cartoon : kCartoonFlags) {
            ExpectSameAsOracle(width, 40, PictureKind::kUniform, cartoon);
        }
        ExpectSameAsOracle(width, 41, PictureKind::kRamp, 0);
    }
}

// The extremes of splitting: 3 x 2000 has a single interior column, 2000 x 3 a single interior
// row, and 1500 x 4 two interior rows, fewer than the four or seven threads allowed.
TEST_P(SobelDifferentialTest, TallAndWideStrips) {
    for (std::uint8_t cartoon : kCartoonFlags) {
        ExpectSameAsOracle(3, 2000, PictureKind::kUniform, cartoon);
        ExpectSameAsOracle(2000, 3, PictureKind::kUniform, cartoon);
        ExpectSameAsOracle(11, 1500, PictureKind::kRamp, cartoon);
        ExpectSameAsOracle(1500, 4, PictureKind::kRamp, cartoon);
    }
}

TEST_P(SobelDifferentialTest, Picture800By600) {
    for (PictureKind kind : {PictureKind::kUniform, PictureKind::kRamp}) {
        ExpectSameAsOracle(800, 600, kind, 0);
        ExpectSameAsOracle(800, 600, kind, 1);
    }
}

TEST_P(SobelDifferentialTest, ChannelPlanes) {
    // The first element spells out std::pair because the type of the list is deduced from it; the
    // bare braces after it could not supply one.
    for (const auto& [width, height] :
         {std::pair{1, 1}, {2, 5}, {3, 3}, {5, 4}, {17, 9}, {40, 41}, {97, 33}, {301, 7}}) {
        for (std::uint8_t cartoon : kCartoonFlags) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            const Bytes samples = TestPicture(width, height, PictureKind::kUniform, 3);
            ChannelPlane input;
            input.height = height;
            input.width = width;
            // A plane has one byte per sample, a third of what TestPicture returns for the same
            // size, so the first third of those bytes fills it.
            input.samples = std::make_unique<std::uint8_t[]>(samples.size() / 3);
            std::copy(samples.begin(), samples.begin() + samples.size() / 3, input.samples.get());
            ChannelPlane expected;
            OracleSobelChannel(cartoon, input, expected);
            ChannelPlane actual;
            SobelChannelWith(m_options, cartoon, input, actual);
            // The size is checked before the contents: the comparison below reads width * height
            // bytes from the output's array, which a smaller plane would not hold.
            ASSERT_EQ(actual.height, height);
            ASSERT_EQ(actual.width, width);
            const std::size_t n = static_cast<std::size_t>(width) * height;
            ASSERT_EQ(Bytes(actual.samples.get(), actual.samples.get() + n),
                      Bytes(expected.samples.get(), expected.samples.get() + n));
        }
    }
}

// Calls from several threads at once, each of its own pictures, all give the oracle's bytes.
TEST_P(SobelDifferentialTest, CallsFromSeveralThreadsAtOnce) {
    // Each caller owns two of the eight cases, t and t + 4.
    constexpr int kCallers = 4;
    struct Case {
        int width;
        int height;
        Bytes picture;
        Bytes expected;
    };
    std::vector<Case> cases;
    for (int c = 0; c < 2 * kCallers; ++c) {
        // Widths run from 60 to 319 and heights cycle through 50, 61 and 72. Caller 1, for
        // example, alternates between 97 x 61 and 245 x 72.
        Case one{60 + 37 * c, 50 + 11 * (c % 3), {}, {}};
        one.picture = TestPicture(one.width, one.height, kKinds[c % 4], 100u + c);
        one.expected = one.picture;
        OracleSobelImage(one.height, 0, one.width, one.expected.data());
        cases.push_back(std::move(one));
    }
    // Callers only count, each in its own element, so they need no lock; the assertion is made on
    // the test's thread afterwards.
    std::vector<int> mismatches(kCallers, 0);
    {
        // The inner block ends the life of the jthreads, which joins them, so the counts are final
        // before they are read.
        std::vector<std::jthread> callers;
        for (int t = 0; t < kCallers; ++t) {
            callers.emplace_back([&, t] {
                for (int call = 0; call < 10; ++call) {
                    // A larger picture and a smaller one in turns.
                    const Case& one = cases[(t + kCallers * (call % 2)) % cases.size()];
                    Bytes actual = one.picture;
                    SobelImageWith(m_options, one.height, 0, one.width, actual.data());
                    mismatches[t] += actual != one.expected;
                }
            });
        }
    }
    EXPECT_EQ(mismatches, std::vector<int>(kCallers, 0));
}

// One dimension of zero is enough: the output's width must be 0 as well, not the 5 of the input.
TEST_P(SobelDifferentialTest, ChannelPlaneOfNoSizeGivesEmptyOutput) {
    ChannelPlane input;
    input.height = 0;
    input.width = 5;
    input.samples = std::make_unique<std::uint8_t[]>(1);
    ChannelPlane output;
    SobelChannelWith(m_options, 0, input, output);
    EXPECT_EQ(output.height, 0);
    EXPECT_EQ(output.width, 0);
}

// The names become part of the test titles, where gtest accepts only letters, digits and
// underscores, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Kernels, SobelDifferentialTest,
                         ::testing::Values(Run{"ScalarOneThread", SobelKernelPath::kScalar, 1},
                                           Run{"ScalarFourThreads", SobelKernelPath::kScalar, 4},
                                           Run{"Sse2OneThread", SobelKernelPath::kSse2, 1},
                                           Run{"Sse2FourThreads", SobelKernelPath::kSse2, 4},
                                           Run{"Avx2OneThread", SobelKernelPath::kAvx2, 1},
                                           Run{"Avx2SevenThreads", SobelKernelPath::kAvx2, 7}),
                         [](const auto& info) { return info.param.name; });

// The order of preference is checked only where AVX2 is present; elsewhere the default merely has
// to be a kernel this processor can run.
TEST(SobelDefaultRunTest, UsesTheFastestKernelAvailable) {
    const SobelKernelPath path = DefaultSobelRunOptions().path;
    EXPECT_TRUE(SobelKernelPathAvailable(path));
    if (SobelKernelPathAvailable(SobelKernelPath::kAvx2)) {
        EXPECT_EQ(path, SobelKernelPath::kAvx2);
    }
}

// Goes through the public entry point, which takes no options, so no skip is needed. The picture
// has 1203 * 901 * 3 = 3251709 bytes.
TEST(SobelDefaultRunTest, PublicFilterMatchesOracleOnALargePicture) {
    // Large enough that the default options split it into bands.
    const int width = 1203;
    const int height = 901;
    const Bytes picture = TestPicture(width, height, PictureKind::kUniform, 11);
    Bytes expected = picture;
    OracleSobelImage(height, 1, width, expected.data());
    Bytes actual = picture;
    SobelImage(height, 1, width, actual.data());
    EXPECT_EQ(actual, expected);
}

}  // namespace
