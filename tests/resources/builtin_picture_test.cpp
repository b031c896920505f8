// The committed built-in picture: its 40-byte header as the loader expects it, and a picture
// that shows which way is up and which side is left once its bottom-first rows are turned.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/resources/asset_bytes.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kHeaderBytes = 40;
// 800 pixels of 3 bytes make 2400, already a multiple of 4, so the rows need none of the padding a
// DIB otherwise adds. A width such as 801 would need each row rounded up to 2404.
constexpr size_t kRowBytes = kWidth * 3;

// Read on the first call and shared by the tests after that. A file that cannot be read gives an
// empty vector, so a test has to check the size before it indexes into the bytes.
const std::vector<uint8_t>& Picture() {
    static const std::vector<uint8_t> bytes = ReadAssetBytes(CONTOURA_BUILTIN_PICTURE_FILE);
    return bytes;
}

struct Pixel {
    int r;
    int g;
    int b;
};

// The pixel at column x of row y counted from the top of the picture.
Pixel PixelFromTop(int x, int y) {
    // Row 0 is stored last: y = 0 starts at 40 + 599 * 2400 = 1437640, and y = 599 starts at 40,
    // right after the header. Nothing here checks bounds, so callers first assert that the picture
    // has its full size.
    const size_t at = kHeaderBytes + static_cast<size_t>(kHeight - 1 - y) * kRowBytes + x * 3;
    const std::vector<uint8_t>& bytes = Picture();
    // A 24-bit DIB stores each pixel as blue, green, red, so red is the third byte.
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
}

// 40 + 2400 * 600 = 1440040 bytes. A BITMAPFILEHEADER in front, as .bmp files have, would add 14
// bytes and fail here.
TEST(BuiltinPictureFile, HoldsHeaderAndPixelsAndNothingElse) {
    EXPECT_EQ(Picture().size(), kHeaderBytes + kRowBytes * kHeight);
}

// One row of the header table. The name also becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct HeaderField {
    const char* name;
    size_t offset;
    int width;
    uint32_t value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeaderField; without it a failure would show the parameter as raw bytes.
void PrintTo(const HeaderField& field, std::ostream* out) {
    *out << field.name << " = " << field.value << " (" << field.width << " bytes at offset "
         << field.offset << ")";
}

class BuiltinPictureHeaderTest : public testing::TestWithParam<HeaderField> {};

TEST_P(BuiltinPictureHeaderTest, FieldHoldsItsValue) {
    const HeaderField& field = GetParam();
    // LittleEndianField gives 0 past the end, so on a truncated file the fields expected to be 0
    // would pass without this check.
    ASSERT_GE(Picture().size(), kHeaderBytes);
    EXPECT_EQ(LittleEndianField(Picture(), field.offset, field.width), field.value);
}

// The offsets run on without a gap, and the last field ends at 36 + 4 = 40, the header's size. The
// positive height is what marks the rows as stored bottom first, and 1440000 is 2400 * 600.
INSTANTIATE_TEST_SUITE_P(
    Fields, BuiltinPictureHeaderTest,
    testing::Values(HeaderField{"biSize", 0, 4, 40}, HeaderField{"biWidth", 4, 4, 800},
                    HeaderField{"biHeight", 8, 4, 600}, HeaderField{"biPlanes", 12, 2, 1},
                    HeaderField{"biBitCount", 14, 2, 24}, HeaderField{"biCompression", 16, 4, 0},
                    HeaderField{"biSizeImage", 20, 4, 1440000},
                    HeaderField{"biXPelsPerMeter", 24, 4, 2835},
                    HeaderField{"biYPelsPerMeter", 28, 4, 2835}, HeaderField{"biClrUsed", 32, 4, 0},
                    HeaderField{"biClrImportant", 36, 4, 0}),
    [](const testing::TestParamInfo<HeaderField>& info) { return info.param.name; });

enum class Hue { kBlue, kGreen };

struct PictureRegion {
    const char* name;
    int x0, y0, x1, y1;  // pixels from the top-left corner, end exclusive
    Hue dominant;
};

void PrintTo(const PictureRegion& region, std::ostream* out) {
    *out << region.name << ": x " << region.x0 << " to " << region.x1 << ", y " << region.y0
         << " to " << region.y1 << " from the top left, mostly "
         << (region.dominant == Hue::kBlue ? "blue" : "green");
}

class BuiltinPictureRegionTest : public testing::TestWithParam<PictureRegion> {};

TEST_P(BuiltinPictureRegionTest, EveryPixelHasTheRegionsHue) {
    const PictureRegion& region = GetParam();
    ASSERT_EQ(Picture().size(), kHeaderBytes + kRowBytes * kHeight);
    // Counting gives one failure with a total instead of a message for each pixel; the top strip
    // alone has 800 * 24 = 19200.
    int wrong = 0;
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            const Pixel p = PixelFromTop(x, y);
            // The comparisons are strict, so a grey such as (90, 90, 90) or a tie for the largest
            // channel is neither blue nor green and counts as wrong.
            const bool blue = p.b > p.r && p.b > p.g;
            const bool green = p.g > p.r && p.g > p.b;
            wrong += (region.dominant == Hue::kBlue ? blue : green) ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// With the rows taken in the wrong order, the top strip would land on the lawn in both corners and
// the corner regions would miss it, so an upside-down picture fails.
INSTANTIATE_TEST_SUITE_P(
    UprightPicture, BuiltinPictureRegionTest,
    testing::Values(PictureRegion{"SkyAlongTheTop", 0, 0, kWidth, 24, Hue::kBlue},
                    PictureRegion{"LawnInTheBottomLeftCorner", 0, 560, 100, kHeight, Hue::kGreen},
                    PictureRegion{"LawnInTheBottomRightCorner", 740, 560, kWidth, kHeight,
                                  Hue::kGreen}),
    [](const testing::TestParamInfo<PictureRegion>& info) { return info.param.name; });

// A pale warm yellow: (255, 240, 200) passes, while white fails because its blue is as high as its
// red. The gap of 40 allows blue up to 200 when red is 240.
bool SunColoured(Pixel p) {
    return p.r >= 240 && p.g >= 215 && p.b <= 215 && p.r - p.b >= 40;
}

TEST(BuiltinPictureOrientation, SunLiesInTheUpperLeftQuadrantOnly) {
    ASSERT_EQ(Picture().size(), kHeaderBytes + kRowBytes * kHeight);
    int counts[2][2] = {};  // [lower half][right half]
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The comparisons index the array as 0 or 1: row 299 still counts as upper and row 300
            // as lower.
            counts[y >= kHeight / 2][x >= kWidth / 2] += SunColoured(PixelFromTop(x, y)) ? 1 : 0;
        }
    }
    // The sun's disc is 60 px across.
    EXPECT_GE(counts[0][0], 2000);
    // A picture mirrored left to right would put the sun here, and one turned upside down would
    // put it in the lower left, so the zeros fix both directions.
    EXPECT_EQ(counts[0][1], 0);
    EXPECT_EQ(counts[1][0], 0);
    EXPECT_EQ(counts[1][1], 0);
}

}  // namespace
