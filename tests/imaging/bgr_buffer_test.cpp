// Row lengths, checked sizes and repacking of BGR buffers.

#include "imaging/bgr_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace {

// The parameters are a width in pixels and the aligned row length expected for it.
class RowLengthTest : public ::testing::TestWithParam<std::tuple<int, std::size_t>> {};

TEST_P(RowLengthTest, AlignedRowIsTheNextMultipleOf4) {
    const auto [width, aligned] = GetParam();
    EXPECT_EQ(AlignedRowLength(width), aligned);
    EXPECT_EQ(PackedRowLength(width), static_cast<std::size_t>(width) * 3);
    // Since 3 and 4 share no factor, width * 3 is a multiple of 4 exactly when the width is, so
    // only those widths need no padding.
    EXPECT_EQ(RowsArePacked(width), width % 4 == 0);
}

// The widths cover each remainder of division by 4. At 697 the row's 2091 bytes grow to 2092,
// while at 800 the 2400 bytes stay as they are.
INSTANTIATE_TEST_SUITE_P(Widths, RowLengthTest,
                         ::testing::Values(std::tuple{0, 0u}, std::tuple{1, 4u}, std::tuple{2, 8u},
                                           std::tuple{3, 12u}, std::tuple{4, 12u},
                                           std::tuple{5, 16u}, std::tuple{697, 2092u},
                                           std::tuple{800, 2400u}),
                         [](const auto& info) {
                             return "Width" + std::to_string(std::get<0>(info.param));
                         });

TEST(RowLengthTest, EqualsTheDoublePrecisionCeilingFormula) {
    auto formula = [](std::int64_t width) {
        // Exact in double precision: 0.25 is a power of two and width * 3 stays far below 2^53 for
        // a 32-bit width.
        return static_cast<std::size_t>(std::ceil(width * 3 * 0.25) * 4);
    };
    for (std::int32_t width = 1; width <= 100000; ++width) {
        ASSERT_EQ(AlignedRowLength(width), formula(width)) << width;
    }
    // The widest row has 6442450941 bytes, aligned to 6442450944. Neither fits in 32 bits, so this
    // catches arithmetic done in a type that is too narrow.
    const std::int32_t widest = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(AlignedRowLength(widest), formula(widest));
}

// Converted straight to an unsigned size, -15 would become an enormous length; both functions give
// 0 instead.
TEST(RowLengthTest, NegativeWidthsHaveNoBytes) {
    EXPECT_EQ(PackedRowLength(-5), 0u);
    EXPECT_EQ(AlignedRowLength(-5), 0u);
}

// Both factors are 64-bit so that a case can hold a pair whose product overflows.
struct SizeCase {
    const char* name;
    std::int64_t rowLength;
    std::int64_t height;
    bool accepted;
};

void PrintTo(const SizeCase& size, std::ostream* out) {
    *out << size.name << ": rows of " << size.rowLength << " bytes, " << size.height << " rows, "
         << (size.accepted ? "accepted" : "refused");
}

class CheckedSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CheckedSizeTest, RefusesWhatNoBufferCouldHold) {
    const SizeCase& size = GetParam();
    // An arbitrary starting value that shows whether a refused call wrote to its output.
    std::size_t bytes = 12345;
    EXPECT_EQ(CheckedBufferSize(size.rowLength, size.height, bytes), size.accepted);
    if (size.accepted) {
        // The product is formed for accepted sizes only; for some of the refused ones it would
        // overflow a signed 64-bit integer.
        EXPECT_EQ(bytes, static_cast<std::size_t>(size.rowLength * size.height));
    } else {
        EXPECT_EQ(bytes, 12345u) << "the output is left alone";
    }
}

// The limit is 2^30 bytes, reached exactly by 2^20 * 2^10 and passed by the next case. In
// ProductWrapsIn64Bits the true product is 2^70, which is 0 in 64 bits, so a check made after
// multiplying would let it through.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CheckedSizeTest,
    ::testing::Values(
        SizeCase{"Empty", 0, 0, true}, SizeCase{"NoRows", 2400, 0, true},
        SizeCase{"Picture800By600", 2400, 600, true},
        SizeCase{"ExactlyTheLimit", 1 << 20, 1 << 10, true},
        SizeCase{"OneByteOverTheLimit", (1 << 30) + 1, 1, false},
        SizeCase{"NegativeRow", -4, 10, false}, SizeCase{"NegativeHeight", 4, -10, false},
        SizeCase{"ProductWrapsIn64Bits", std::int64_t{1} << 40, std::int64_t{1} << 30, false},
        SizeCase{"LargestRowTimesLargestHeight", std::numeric_limits<std::int64_t>::max(),
                 std::numeric_limits<std::int64_t>::max(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BufferSizeTest, ThrowsForSizesThatCannotBeAllocated) {
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(PackedBufferSize(most, most), BgrBufferTooLarge);
    // Rows of 120000 bytes times 40000 rows make 4.8 billion bytes, over the limit though each
    // dimension is modest.
    EXPECT_THROW(AlignedBufferSize(40000, 40000), BgrBufferTooLarge);
    EXPECT_THROW(PackedBufferSize(-1, 10), std::bad_alloc);
    EXPECT_THROW(AlignedBufferSize(10, -1), std::bad_alloc);
    // The same picture in both layouts: three rows of 15 bytes packed, three of 16 aligned.
    EXPECT_EQ(PackedBufferSize(5, 3), 45u);
    EXPECT_EQ(AlignedBufferSize(5, 3), 48u);
}

// A packed picture whose every byte differs from its neighbours.
std::vector<std::uint8_t> Packed(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The remainder is taken before the 1 is added, so values run from 1 to 251. No pixel byte
        // is 0, which keeps pixels distinct from padding in the tests below.
        pixels[i] = static_cast<std::uint8_t>(1 + i * 7 % 251);
    }
    return pixels;
}

// Widths 1 to 9 go through each padding length, from 0 to 3 bytes, at least twice.
TEST(RepackTest, AlignedRowsCarryThePixelsAndZeroPadding) {
    for (int width = 1; width <= 9; ++width) {
        for (int height = 1; height <= 4; ++height) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            const std::vector<std::uint8_t> packed = Packed(width, height);
            const std::vector<std::uint8_t> aligned = AlignRows(packed, width, height);
            const std::size_t row = AlignedRowLength(width);
            ASSERT_EQ(aligned.size(), row * height);
            for (int r = 0; r < height; ++r) {
                for (std::size_t j = 0; j < row; ++j) {
                    const std::uint8_t expected =
                        j < static_cast<std::size_t>(width) * 3 ? packed[r * width * 3 + j] : 0;
                    ASSERT_EQ(aligned[r * row + j], expected) << "row " << r << " byte " << j;
                }
            }
            // Packing again must drop the padding and restore the original bytes, so the two
            // functions undo each other.
            EXPECT_EQ(PackRows(aligned, width, height), packed);
        }
    }
}

TEST(RepackTest, CopyRowsOverwritesOldPaddingWithZeros) {
    const std::vector<std::uint8_t> packed = Packed(5, 2);
    // Two rows of 16 bytes, filled with a value that is not 0 so that padding left unwritten would
    // show.
    std::vector<std::uint8_t> target(32, 0xEE);
    CopyRows(packed.data(), 15, target.data(), 16, 5, 2);
    EXPECT_EQ(target[15], 0);
    EXPECT_EQ(target[31], 0);
    // The second row starts at byte 16 in the target but at byte 15 in the source, so each side
    // must advance by its own row length.
    EXPECT_EQ(target[16], packed[15]);
}

TEST(RepackTest, RefusesABufferShorterThanItsSize) {
    // A 5 x 2 picture takes 30 bytes packed and 32 aligned, so 20 bytes are too few for either
    // function.
    const std::vector<std::uint8_t> tooShort(20);
    EXPECT_THROW(PackRows(tooShort, 5, 2), std::invalid_argument);
    EXPECT_THROW(AlignRows(tooShort, 5, 2), std::invalid_argument);
}

}  // namespace
