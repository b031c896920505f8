// FilterInBands against SobelImage over the whole picture: the same bytes for every band
// height, picture size and output, from rows at a padded stride, and it stops when told.

#include "tools/edges/banded_edges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "cpu/sobel_filter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Rows top first, each followed by 5 bytes that are not the picture's.
struct StridedPicture {
    Bytes bytes;
    // Points into bytes, so it holds only as long as that buffer does: a copy of the struct would
    // still point into the original's bytes.
    PictureRows rows;
};

StridedPicture MakePicture(int width, int height) {
    StridedPicture picture;
    // The padding makes the stride differ from the packed row: 37 pixels take 111 bytes, and the
    // stride is 116.
    const std::size_t stride = std::size_t(width) * 3 + 5;
    picture.bytes.resize(stride * height);
    // The seed depends on the size alone, so a failing case repeats with the same bytes. The loop
    // fills the padding with noise too, so reading it as pixels would change the result.
    std::uint32_t state = 7u * width + 13u * height;
    for (std::uint8_t& byte : picture.bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    picture.rows = {picture.bytes.data(), static_cast<std::ptrdiff_t>(stride), width, height};
    return picture;
}

// The picture as LoadImageFile would give it: packed, bottom row first.
Bytes PackedBottomUp(const PictureRows& rows) {
    Bytes packed;
    for (int r = rows.height - 1; r >= 0; --r) {
        const std::uint8_t* row = rows.top + rows.stride * r;
        packed.insert(packed.end(), row, row + rows.width * 3);
    }
    return packed;
}

class BandedEdgesTest
    : public ::testing::TestWithParam<std::tuple<std::tuple<int, int>, int, bool>> {};

TEST_P(BandedEdgesTest, GivesSobelImageOfTheWholePicture) {
    const auto& [size, bandRows, cartoon] = GetParam();
    const auto [width, height] = size;
    const StridedPicture picture = MakePicture(width, height);
    // SobelImage works in place: expected goes in as the picture and comes out as its edges. It
    // takes the height before the width.
    Bytes expected = PackedBottomUp(picture.rows);
    SobelImage(height, cartoon ? 1 : 0, width, expected.data());

    SobelRunOptions options = DefaultSobelRunOptions();
    options.maxThreads = 1;
    Bytes got;
    int calls = 0;
    const bool finished = FilterInBands(picture.rows, cartoon, options, bandRows,
                                        [&](const std::uint8_t* rows, std::int32_t count) {
                                            EXPECT_LE(count, std::max(bandRows, 1));
                                            // The sink's rows are packed, width * 3 bytes each.
                                            // Appending the bands as they come must give the
                                            // bottom-up order of expected, so this checks the
                                            // order of the bands as well.
                                            got.insert(got.end(), rows, rows + count * width * 3);
                                            ++calls;
                                            return true;
                                        });
    EXPECT_TRUE(finished);
    EXPECT_EQ(got, expected);
    // A band height below 1 counts as 1, and the division rounds up for a shorter last band: 100
    // rows in bands of 32 give (100 + 31) / 32 = 4 calls.
    const int band = std::max(bandRows, 1);
    EXPECT_EQ(calls, (height + band - 1) / band);
}

// Seven sizes, six band heights and two outputs make 84 cases. Bands of 1000 exceed the tallest
// picture and so cover it in a single call.
INSTANTIATE_TEST_SUITE_P(Pictures, BandedEdgesTest,
                         ::testing::Combine(::testing::Values(std::tuple{1, 1}, std::tuple{5, 2},
                                                              std::tuple{3, 3}, std::tuple{37, 4},
                                                              std::tuple{2, 33}, std::tuple{64, 65},
                                                              std::tuple{41, 100}),
                                            ::testing::Values(0, 1, 2, 3, 32, 1000),
                                            ::testing::Bool()));

TEST(BandedEdgesTest, StopsWhenTheSinkSaysSo) {
    const StridedPicture picture = MakePicture(9, 40);
    int calls = 0;
    // 40 rows in bands of 8 would take five calls. The sink returns false on its second, and no
    // third may follow.
    const bool finished =
        FilterInBands(picture.rows, false, DefaultSobelRunOptions(), 8,
                      [&](const std::uint8_t*, std::int32_t) { return ++calls < 2; });
    EXPECT_FALSE(finished);
    EXPECT_EQ(calls, 2);
}

TEST(BandedEdgesTest, APictureWithoutRowsGivesNothing) {
    const PictureRows empty{nullptr, 0, 4, 0};
    bool called = false;
    // The assignment in the sink also yields true, so a wrong call would be recorded without
    // stopping the filter. No rows counts as finished, not as stopped.
    EXPECT_TRUE(FilterInBands(empty, false, DefaultSobelRunOptions(), 8,
                              [&](const std::uint8_t*, std::int32_t) { return called = true; }));
    EXPECT_FALSE(called);
}

}  // namespace
