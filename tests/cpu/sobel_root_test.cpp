// The exact integer form of the clamped magnitude: the truncated single-precision root that
// the kernels take, against the truncated double-precision root of the algorithm.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <tuple>

#include "cpu/sobel_rows.h"

namespace {

// The algorithm's magnitude: truncated double root of A² + B², clamped to 255.
int DoubleRootClamped(std::int32_t squares) {
    const int m = static_cast<int>(std::sqrt(static_cast<double>(squares)));
    return m > 255 ? 255 : m;
}

TEST(SobelRootTest, SinglePrecisionRootIsExactBelowTheClamp) {
    // Every sum of squares below 255²: 65,025 values.
    for (std::int32_t s = 0; s < kSobelClampSquares; ++s) {
        const int root = static_cast<int>(std::sqrt(static_cast<float>(s)));
        ASSERT_LE(root * root, s) << s;
        ASSERT_GT((root + 1) * (root + 1), s) << s;
        ASSERT_EQ(root, DoubleRootClamped(s)) << s;
        ASSERT_EQ(SobelClampedRoot(s), root) << s;
    }
}

TEST(SobelRootTest, EveryPairOfSumsGivesTheAlgorithmsMagnitude) {
    for (std::int32_t a = -1020; a <= 1020; ++a) {
        for (std::int32_t b = -1020; b <= 1020; ++b) {
            ASSERT_EQ(SobelClampedRoot(a * a + b * b), DoubleRootClamped(a * a + b * b))
                << a << ", " << b;
        }
    }
}

class SobelRootCaseTest : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(SobelRootCaseTest, GivesTheClampedIntegerRoot) {
    const auto [a, b, m] = GetParam();
    EXPECT_EQ(SobelClampedRoot(a * a + b * b), m);
}

INSTANTIATE_TEST_SUITE_P(
    Sums, SobelRootCaseTest,
    ::testing::Values(std::tuple{0, 0, 0}, std::tuple{1, 1, 1}, std::tuple{3, 4, 5},
                      std::tuple{-3, 4, 5}, std::tuple{40, -40, 56}, std::tuple{180, 180, 254},
                      std::tuple{0, 254, 254}, std::tuple{0, 255, 255}, std::tuple{-1, 255, 255},
                      std::tuple{256, 0, 255}, std::tuple{1020, -1020, 255}),
    [](const auto& info) {
        const auto sum = [](int value) {
            return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
        };
        return sum(std::get<0>(info.param)) + "And" + sum(std::get<1>(info.param));
    });

}  // namespace
