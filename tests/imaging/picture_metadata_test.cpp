// What LoadImageFile makes of a file's metadata: its embedded colour profile converted to
// sRGB, and its EXIF orientation applied, each against a model of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "imaging/image_file.h"
#include "tests/imaging/colour_models.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/rgb_pixels.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/hostile_files_bytes.h"
#include "tests/support/picture_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(LoadImageFileContentTest, EmbeddedColourProfileIsConvertedToSrgb) {
    TemporaryFolder folder;
    ArgbPicture image(1, 1, Argb(200, 60, 40));
    const auto path = folder / "adobe.png";
    PictureFileOptions options;
    options.profile = EmbeddedProfile::kAdobeRgb;
    ASSERT_TRUE(WritePictureFile(image, path, "png", options));
    const std::array<double, 3> srgb = AdobeRgbAsSrgb({200, 60, 40});
    ASSERT_GT(std::abs(srgb[0] - 200), 10) << "the profiles should differ for this colour";

    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    ASSERT_TRUE(LoadImageFile(path, width, height, pixels));
    EXPECT_NEAR(pixels[0], srgb[2], 1);
    EXPECT_NEAR(pixels[1], srgb[1], 1);
    EXPECT_NEAR(pixels[2], srgb[0], 1);
}

// EXIF orientation 1 to 8 and where it puts the stored picture's first row and first column,
// as the EXIF standard words it.
enum class Side { kTop, kBottom, kLeft, kRight };

struct OrientationCase {
    int orientation;
    Side firstRow, firstColumn;
};

void PrintTo(const OrientationCase& c, std::ostream* out) {
    *out << "EXIF orientation " << c.orientation;
}

// Where a corner of the stored picture is shown: the corner is on the first or last row and
// the first or last column, and each goes to the side the orientation names or the opposite.
std::pair<bool, bool> ShownCorner(const OrientationCase& c, bool lastRow, bool lastColumn) {
    auto opposite = [](Side side) {
        return side == Side::kTop      ? Side::kBottom
               : side == Side::kBottom ? Side::kTop
               : side == Side::kLeft   ? Side::kRight
                                       : Side::kLeft;
    };
    const Side row = lastRow ? opposite(c.firstRow) : c.firstRow;
    const Side column = lastColumn ? opposite(c.firstColumn) : c.firstColumn;
    const bool right = row == Side::kRight || column == Side::kRight;
    const bool bottom = row == Side::kBottom || column == Side::kBottom;
    return {right, bottom};
}

class LoadImageFileExifTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(LoadImageFileExifTest, ExifOrientationIsApplied) {
    const OrientationCase& c = GetParam();
    TemporaryFolder folder;
    // Stored 32 wide and 16 high: red, green, blue and white quadrants from the top left.
    constexpr std::uint32_t kCorners[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
    ArgbPicture stored(32, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            stored.Set(x, y, kCorners[y / 8][x / 16]);
        }
    }
    const auto path = folder / "turned.jpg";
    PictureFileOptions options;
    options.quality = 95;
    ASSERT_TRUE(WritePictureFile(stored, path, "jpg", options));
    Bytes bytes = ReadFileBytes(path);
    InsertExifOrientation(bytes, c.orientation);
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    ASSERT_TRUE(LoadImageFile(path, width, height, pixels));
    const bool turned = c.orientation >= 5;
    ASSERT_EQ(width, turned ? 16 : 32);
    ASSERT_EQ(height, turned ? 32 : 16);
    for (bool lastRow : {false, true}) {
        for (bool lastColumn : {false, true}) {
            const auto [right, bottom] = ShownCorner(c, lastRow, lastColumn);
            // The middle of the shown quadrant.
            const int x = right ? width * 3 / 4 : width / 4;
            const int y = bottom ? height * 3 / 4 : height / 4;
            const Rgb expected = RgbOf(kCorners[lastRow][lastColumn]);
            const Rgb shown = PixelAt(pixels, width, height, x, y);
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(shown[channel], expected[channel], 24)
                    << "stored corner " << (lastRow ? "bottom " : "top ")
                    << (lastColumn ? "right" : "left") << ", shown at " << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, LoadImageFileExifTest,
                         ::testing::Values(OrientationCase{1, Side::kTop, Side::kLeft},
                                           OrientationCase{2, Side::kTop, Side::kRight},
                                           OrientationCase{3, Side::kBottom, Side::kRight},
                                           OrientationCase{4, Side::kBottom, Side::kLeft},
                                           OrientationCase{5, Side::kLeft, Side::kTop},
                                           OrientationCase{6, Side::kRight, Side::kTop},
                                           OrientationCase{7, Side::kRight, Side::kBottom},
                                           OrientationCase{8, Side::kLeft, Side::kBottom}),
                         [](const auto& info) {
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

}  // namespace
