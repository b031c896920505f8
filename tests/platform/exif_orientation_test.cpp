// A picture turned and mirrored for each EXIF orientation, against where each orientation's
// definition puts every stored pixel; and pictures the turn cannot apply to left as they are.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/picture_bytes/exif_orientation.h"

namespace {

// A stored picture whose every pixel tells where it was: blue x, green y, red 7.
BgrPicture Stored(std::int32_t width, std::int32_t height) {
    BgrPicture picture;
    picture.width = width;
    picture.height = height;
    // Rows are appended from the top without padding, three bytes a pixel. Coordinates are cut to
    // a byte, so a side of more than 256 pixels would make positions ambiguous.
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            picture.pixels.insert(picture.pixels.end(),
                                  {std::uint8_t(x), std::uint8_t(y), std::uint8_t(7)});
        }
    }
    return picture;
}

struct Point {
    int x, y;
};

// Describes an orientation backwards, from the shown pixel to the stored one, so the test can walk
// the result and look up each pixel's source.
struct TurnCase {
    int orientation;
    bool swapsSides;
    // Where the shown pixel (x, y) was stored, in a stored picture of w × h.
    std::function<Point(int x, int y, int w, int h)> storedAt;
};

// Names the case in test reports.
void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << "orientation " << c.orientation;
}

class ExifOrientationTest : public testing::TestWithParam<TurnCase> {};

TEST_P(ExifOrientationTest, EveryShownPixelComesFromWhereTheOrientationSays) {
    // 3 x 2 tells the sides apart, the single column and single row expose mixed-up strides, and
    // in the squares a wrong turn cannot be noticed from the size, only from the pixels.
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{3, 2}, {1, 5}, {4, 1}, {1, 1}, {5, 5}}) {
        const BgrPicture shown = Oriented(Stored(width, height), GetParam().orientation);
        const int shownWidth = GetParam().swapsSides ? height : width;
        const int shownHeight = GetParam().swapsSides ? width : height;
        ASSERT_EQ(shown.width, shownWidth);
        ASSERT_EQ(shown.height, shownHeight);
        // Asserted before the loops, which read through a raw pointer and would run past a shorter
        // buffer.
        ASSERT_EQ(shown.pixels.size(), std::size_t(width) * height * 3);
        for (int y = 0; y < shownHeight; ++y) {
            for (int x = 0; x < shownWidth; ++x) {
                // Takes the stored width and height, not the shown ones, even where the sides are
                // swapped.
                const Point from = GetParam().storedAt(x, y, width, height);
                // The stride is the shown width, with no padding between rows: in a shown picture
                // 2 wide, pixel (1, 2) starts at byte (2 * 2 + 1) * 3 = 15.
                const std::uint8_t* pixel = shown.pixels.data() + (y * shownWidth + x) * 3;
                EXPECT_EQ(pixel[0], from.x) << width << " x " << height << " at " << x << ", " << y;
                EXPECT_EQ(pixel[1], from.y) << width << " x " << height << " at " << x << ", " << y;
                // The same in every pixel, so a mix-up of the colour bytes shows here even where x
                // and y are equal.
                EXPECT_EQ(pixel[2], 7);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, ExifOrientationTest,
                         testing::Values(TurnCase{1, false,
                                                  [](int x, int y, int, int) {
                                                      return Point{x, y};
                                                  }},
                                         TurnCase{2, false,
                                                  [](int x, int y, int w, int) {
                                                      // Mirrored left to right: of three columns, shown
                                                      // column 0 was stored as column 2.
                                                      return Point{w - 1 - x, y};
                                                  }},
                                         TurnCase{3, false,
                                                  [](int x, int y, int w, int h) {
                                                      // Half a turn, the mirrorings of orientations 2 and
                                                      // 4 together.
                                                      return Point{w - 1 - x, h - 1 - y};
                                                  }},
                                         TurnCase{4, false,
                                                  [](int x, int y, int, int h) {
                                                      return Point{x, h - 1 - y};
                                                  }},
                                         TurnCase{5, true,
                                                  [](int x, int y, int, int) {
                                                      // Mirrored across the diagonal from the top left, so
                                                      // rows become columns and the first pixel stays in
                                                      // place.
                                                      return Point{y, x};
                                                  }},
                                         TurnCase{6, true,
                                                  [](int x, int y, int, int h) {
                                                      // A quarter turn clockwise. Stored as 3 x 2 it is
                                                      // shown as 2 x 3, and the shown top left (0, 0)
                                                      // comes from (0, 1), the stored bottom left.
                                                      return Point{y, h - 1 - x};
                                                  }},
                                         TurnCase{7, true,
                                                  [](int x, int y, int w, int h) {
                                                      // Mirrored across the other diagonal: with 3 x 2
                                                      // stored, the shown top left comes from (2, 1), the
                                                      // stored bottom right.
                                                      return Point{w - 1 - y, h - 1 - x};
                                                  }},
                                         TurnCase{8, true,
                                                  [](int x, int y, int w, int) {
                                                      // A quarter turn anticlockwise: with 3 x 2 stored,
                                                      // the shown top left comes from (2, 0), the stored
                                                      // top right.
                                                      return Point{w - 1 - y, x};
                                                  }}),
                         [](const testing::TestParamInfo<TurnCase>& info) {
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

TEST(ExifOrientationTest, NoSuchOrientationOrNoPixelsLeavesThePictureAsItIs) {
    // The values just outside 1 to 8 on both sides, and two farther off.
    for (int orientation : {-1, 0, 9, 255}) {
        const BgrPicture shown = Oriented(Stored(3, 2), orientation);
        EXPECT_EQ(shown.width, 3);
        EXPECT_EQ(shown.height, 2);
        EXPECT_EQ(shown.pixels, Stored(3, 2).pixels) << orientation;
    }
    // Orientation 6 would swap the sides of a picture with pixels. Without any, the width and
    // height must come back unswapped, a negative one included.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {-2, 4}}) {
        BgrPicture empty;
        empty.width = width;
        empty.height = height;
        const BgrPicture shown = Oriented(empty, 6);
        EXPECT_EQ(shown.width, width);
        EXPECT_EQ(shown.height, height);
        EXPECT_TRUE(shown.pixels.empty());
    }
}

}  // namespace
