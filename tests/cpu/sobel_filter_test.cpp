// The Sobel filter's defined results: the worked 4 × 3 picture, the cases whose magnitudes
// are known by hand, and the sizes that leave no interior sample.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cpu/sobel_detail.h"
#include "cpu/sobel_filter.h"
#include "tests/cpu/sobel_oracle.h"
#include "tests/cpu/test_pictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Filter = std::function<void(std::int32_t, std::uint8_t, std::int32_t, std::uint8_t*)>;

// Every implementation under test, under a name for the test's title.
struct NamedFilter {
    // Ends up in the test's title, so it may hold only letters, digits and underscores.
    std::string name;
    Filter filter;
    // The public filter and the oracle leave this at its default, so their tests depend only on
    // the scalar path being available.
    SobelKernelPath path = SobelKernelPath::kScalar;  // skipped where unavailable
};

void PrintTo(const NamedFilter& filter, std::ostream* out) {
    *out << filter.name;
}

// Gives eight filters: the public one, the oracle, and three kernels with one and with three
// threads each. Having the oracle here holds the reference of the differential tests to the same
// hand-worked results.
std::vector<NamedFilter> AllFilters() {
    std::vector<NamedFilter> filters = {
        {"Public", SobelImage},
        {"Oracle", OracleSobelImage},
    };
    const std::pair<const char*, SobelKernelPath> paths[] = {
        {"Scalar", SobelKernelPath::kScalar},
        {"Sse2", SobelKernelPath::kSse2},
        {"Avx2", SobelKernelPath::kAvx2},
    };
    for (const auto& [name, path] : paths) {
        for (unsigned threads : {1u, 3u}) {
            SobelRunOptions options;
            options.path = path;
            options.maxThreads = threads;
            options.minBytesPerThread = 1;
            // The lambda captures the options by value because it outlives this loop iteration,
            // inside the returned vector.
            filters.push_back({std::string(name) + (threads == 1 ? "OneThread" : "ThreeThreads"),
                               [options](std::int32_t h, std::uint8_t c, std::int32_t w,
                                         std::uint8_t* p) { SobelImageWith(options, h, c, w, p); },
                               path});
        }
    }
    return filters;
}

class SobelFilterTest : public ::testing::TestWithParam<NamedFilter> {
protected:
    void SetUp() override {
        if (!SobelKernelPathAvailable(GetParam().path)) {
            GTEST_SKIP() << "this processor lacks the kernel's instruction set";
        }
    }
    // Takes the pixels by value and filters that copy in place, so the shared constants passed in
    // stay intact. Width comes before height here, but the filter wants height, flag, width.
    Bytes Filtered(Bytes pixels, std::int32_t width, std::int32_t height, std::uint8_t cartoon) {
        GetParam().filter(height, cartoon, width, pixels.data());
        return pixels;
    }
};

// Rows 0, 1, 2 of the worked 4 × 3 picture, blue, green, red per pixel.
const Bytes kWorkedPicture = {
    100, 50, 0, 100, 50, 0,  130, 50, 0,  130, 50, 0,   //
    100, 60, 0, 100, 60, 0,  130, 60, 10, 130, 60, 20,  //
    100, 90, 0, 100, 90, 25, 130, 90, 40, 130, 90, 61,
};

// Each interior sample becomes 255 minus its magnitude, the root of the squares of two sums
// weighted 1, 2, 1. At row 1, column 1, blue rises by 30 across the columns: 4 * 30 = 120 gives
// 135. Green rises by 40 from row 0 to row 2: 160 gives 95. Red has sums 60 and 90, root 108.17,
// cut to 108, which gives 147. The border is white.
TEST_P(SobelFilterTest, WorkedPictureGivesDarkEdgesOnWhite) {
    const Bytes expected = {
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  //
        255, 255, 255, 135, 95,  147, 135, 95,  73,  255, 255, 255,  //
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    };
    EXPECT_EQ(Filtered(kWorkedPicture, 4, 3, 0), expected);
}

// The cartoon is half of sample plus magnitude, rounded down: red at row 1, column 2 is (10 + 182)
// / 2 = 96. Border samples count as magnitude 0 and are simply halved, so 25 becomes 12 and 61
// becomes 30.
TEST_P(SobelFilterTest, WorkedPictureGivesCartoonWithAnyNonzeroFlag) {
    const Bytes expected = {
        50, 25, 0, 50,  25,  0,  65,  25,  0,  65, 25, 0,   //
        50, 30, 0, 110, 110, 54, 125, 110, 96, 65, 30, 10,  //
        50, 45, 0, 50,  45,  12, 65,  45,  20, 65, 45, 30,
    };
    EXPECT_EQ(Filtered(kWorkedPicture, 4, 3, 1), expected);
    EXPECT_EQ(Filtered(kWorkedPicture, 4, 3, 2), expected);
    EXPECT_EQ(Filtered(kWorkedPicture, 4, 3, 255), expected);
}

// A zero or negative side means there is no picture, and not one byte may be written. The buffer
// holds 16 bytes whatever the size says, so a stray write near its start shows up as a changed
// sentinel.
TEST_P(SobelFilterTest, NoSizeLeavesTheBufferAsItWas) {
    const Bytes sentinel(16, 0xA5);
    for (const auto& [width, height] : {std::pair{0, 0}, {0, 4}, {4, 0}, {-1, 3}, {3, -1}}) {
        EXPECT_EQ(Filtered(sentinel, width, height, 0), sentinel) << width << " x " << height;
        EXPECT_EQ(Filtered(sentinel, width, height, 1), sentinel) << width << " x " << height;
    }
}

// An interior sample needs a neighbour on all four sides, so any side below 3 leaves border only:
// 255 without the cartoon, the halved sample with it.
TEST_P(SobelFilterTest, PicturesWithoutInteriorBecomeBorder) {
    for (const auto& [width, height] : {std::pair{1, 1}, {1, 7}, {7, 1}, {2, 7}, {7, 2}, {2, 2}}) {
        const Bytes picture = TestPicture(width, height, PictureKind::kUniform, 7);
        Bytes white(picture.size(), 255);
        Bytes half(picture.size());
        for (std::size_t i = 0; i < picture.size(); ++i) {
            half[i] = static_cast<std::uint8_t>(picture[i] / 2);
        }
        EXPECT_EQ(Filtered(picture, width, height, 0), white) << width << " x " << height;
        EXPECT_EQ(Filtered(picture, width, height, 1), half) << width << " x " << height;
    }
}

INSTANTIATE_TEST_SUITE_P(Implementations, SobelFilterTest, ::testing::ValuesIn(AllFilters()),
                         [](const auto& info) { return info.param.name; });

// A picture whose magnitudes are known by hand. Samples are set per channel so that each case
// also shows that a channel sees nothing of the others.
struct KnownCase {
    std::string name;
    std::int32_t width;
    std::int32_t height;
    // Channels are 0 for blue, 1 for green and 2 for red, in the order of the bytes in a pixel.
    std::function<std::uint8_t(int row, int column, int channel)> sample;
    // Expected after truncation and after the clamp to 255, so the test can use it without further
    // rounding.
    std::function<int(int row, int column, int channel)> magnitude;  // 0 on the border
};

void PrintTo(const KnownCase& known, std::ostream* out) {
    *out << known.name;
}

std::vector<KnownCase> KnownCases() {
    // The cases that use this helper capture it by copy, since their functions are called after
    // KnownCases has returned. In the step case, the two columns beside the edge see a sum of 4 *
    // 255 = 1020, which the clamp holds at 255.
    auto interior = [](int w, int h, int r, int c) {
        return r > 0 && r < h - 1 && c > 0 && c < w - 1;
    };
    return {
        {"FlatPicture", 6, 5,
         [](int, int, int ch) {
             // Flat but not zero, so the weights must cancel exactly. The odd values also show the
             // cartoon rounding down: 101 becomes 50 and 51 becomes 25.
             return std::uint8_t(ch == 0 ? 200 : ch == 1 ? 101 : 51);
         },
         [](int, int, int) { return 0; }},
        {"StepFrom0To255BetweenColumns2And3", 6, 5,
         [](int, int c, int) { return std::uint8_t(c <= 2 ? 0 : 255); },
         [=](int r, int c, int) { return interior(6, 5, r, c) && (c == 2 || c == 3) ? 255 : 0; }},
        {"SingleBumpOf40InGreen", 7, 7,
         [](int r, int c, int ch) { return std::uint8_t(ch == 1 && r == 3 && c == 3 ? 140 : 100); },
         [](int r, int c, int ch) {
             // Distances from the bump at (3, 3). The bump itself has magnitude 0, because neither
             // sum gives its centre sample any weight.
             const int dr = r > 3 ? r - 3 : 3 - r;
             const int dc = c > 3 ? c - 3 : 3 - c;
             if (ch != 1 || dr > 1 || dc > 1 || dr + dc == 0) {
                 return 0;
             }
             // Beside the bump, one sum sees the extra 40 with weight 2 and the other with weight
             // 0, giving 80. Diagonally, both see it with weight 1: the root of 40² + 40² is
             // 56.57, cut to 56.
             return dr + dc == 1 ? 80 : 56;
         }},
        // One sample at (2, 0) adds 1 to both sums: the root of 2, truncated.
        {"SumsOneAndOne", 3, 3,
         [](int r, int c, int ch) { return std::uint8_t(ch == 2 && r == 2 && c == 0); },
         [](int r, int c, int ch) { return ch == 2 && r == 1 && c == 1 ? 1 : 0; }},
        // Both sums of a picture have the same parity, so 3 and 4 appear scaled: 6 and 8 give 10.
        {"SumsSixAndEight", 3, 3,
         [](int r, int c, int) {
             // The left column 0, 3, 2 weighs 0 + 6 + 2 = 8 against an empty right column, and the
             // bottom row 2, 2, 0 weighs 2 + 4 = 6 against an empty top row.
             return std::uint8_t(r == 2 && c < 2 ? 2 : r == 1 && c == 0 ? 3 : 0);
         },
         [](int r, int c, int) { return r == 1 && c == 1 ? 10 : 0; }},
        // Left column 0, 127, 0 against nothing: second sum 254, just below the clamp.
        {"SumJustBelowClamp", 3, 3,
         [](int r, int c, int) { return std::uint8_t(r == 1 && c == 0 ? 127 : 0); },
         [](int r, int c, int) { return r == 1 && c == 1 ? 254 : 0; }},
        // Sums -1 and 255: 255² + 1 just reaches the clamp.
        {"SumsReachingClamp", 3, 3,
         [](int r, int c, int) {
             // The left column is 1, 127, 0 from the top, which weighs 1 + 254 = 255; the 1 in the
             // top row alone makes the other sum -1. The root of 65026 is just over 255.
             return std::uint8_t(c != 0 ? 0 : r == 1 ? 127 : r == 0);
         },
         [](int r, int c, int) { return r == 1 && c == 1 ? 255 : 0; }},
        // Left column 64 against 0: second sum 256, held at 255 by the clamp.
        {"SumAboveClamp", 3, 3, [](int, int c, int) { return std::uint8_t(c == 0 ? 64 : 0); },
         [](int r, int c, int) { return r == 1 && c == 1 ? 255 : 0; }},
    };
}

// Eight cases, eight filters and three flags combine into 192 tests.
class SobelKnownCaseTest
    : public ::testing::TestWithParam<std::tuple<KnownCase, NamedFilter, std::uint8_t>> {};

TEST_P(SobelKnownCaseTest, GivesTheMagnitudesWorkedOutByHand) {
    const auto& [known, named, cartoon] = GetParam();
    // This suite has no SetUp of its own, so the check for the kernel stands in the body, ahead of
    // any call.
    if (!SobelKernelPathAvailable(named.path)) {
        GTEST_SKIP() << "this processor lacks the kernel's instruction set";
    }
    Bytes picture;
    Bytes expected;
    for (int r = 0; r < known.height; ++r) {
        for (int c = 0; c < known.width; ++c) {
            for (int ch = 0; ch < 3; ++ch) {
                // Held as int because the sum of sample and magnitude can reach 255 + 255 = 510;
                // halved, it fits a byte again.
                const int in = known.sample(r, c, ch);
                const int m = known.magnitude(r, c, ch);
                picture.push_back(static_cast<std::uint8_t>(in));
                // Right of the step, with sample 255 and magnitude 255, this expects 0 without the
                // cartoon and 255 with it. Border samples need no branch, as their magnitude is 0.
                expected.push_back(
                    static_cast<std::uint8_t>(cartoon != 0 ? (in + m) / 2 : 255 - m));
            }
        }
    }
    // The filter overwrites the picture, so expected had to be built from the samples beforehand.
    named.filter(known.height, cartoon, known.width, picture.data());
    EXPECT_EQ(picture, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SobelKnownCaseTest,
    ::testing::Combine(::testing::ValuesIn(KnownCases()), ::testing::ValuesIn(AllFilters()),
                       ::testing::Values(std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2})),
    [](const auto& info) {
        // Joins the three parameters into a unique title such as
        // FlatPicture_Sse2ThreeThreads_Cartoon2.
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name + "_Cartoon" +
               std::to_string(std::get<2>(info.param));
    });

}  // namespace
