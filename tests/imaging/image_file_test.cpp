// LoadImageFile on pictures the tests write with an independent writer (Qt's on Linux, WIC's
// on Windows), and WritePngFile read back with an independent reader.

#include "imaging/image_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "imaging/bgr_buffer.h"
#include "platform/image_codec.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/rgb_pixels.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/picture_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Colour of pixel (x, y), y counted from the top: distinct everywhere, dark at the top and
// bright at the bottom, and smooth enough for JPEG to keep it close.
std::uint32_t PatternColor(int x, int y, int width, int height) {
    // A single column or row would divide by zero, so it takes the middle value 100. Otherwise
    // both run from 0 to 200: in a 5 x 3 picture the last pixel, (4, 2), has 200 for each and
    // becomes red 220, green 130, blue 140.
    const int across = width > 1 ? x * 200 / (width - 1) : 100;
    const int down = height > 1 ? y * 200 / (height - 1) : 100;
    return Argb(20 + down, 30 + across / 2, 40 + (down + across) / 4);
}

ArgbPicture PatternImage(int width, int height) {
    ArgbPicture image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.Set(x, y, PatternColor(x, y, width, height));
        }
    }
    return image;
}

// Checks every pixel of a packed bottom-up buffer against the pattern.
void ExpectPattern(const Bytes& pixels, int width, int height) {
    // A wrong size ends only this helper, not the test that called it, but it keeps PixelAt from
    // reading outside the buffer.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(PixelAt(pixels, width, height, x, y),
                      RgbOf(PatternColor(x, y, width, height)))
                << x << ", " << y;
        }
    }
}

// Sum of the samples of buffer row r of a packed buffer.
int RowBrightness(const Bytes& pixels, int width, int r) {
    // The row is counted as the buffer stores it, so r = 0 is the bottom of the picture and height
    // - 1 its top.
    int sum = 0;
    for (int j = 0; j < width * 3; ++j) {
        sum += pixels[static_cast<std::size_t>(r) * width * 3 + j];
    }
    return sum;
}

// The parameter is a format, used both as the file's suffix and as the writer's format name, and a
// pair of width and height. The sizes are pairs so that they can be listed one by one instead of
// crossing every width with every height.
class LoadImageFileTest
    : public ::testing::TestWithParam<std::tuple<const char*, std::tuple<int, int>>> {
protected:
    TemporaryFolder m_folder;
};

TEST_P(LoadImageFileTest, GivesThePixelsUprightBottomRowFirst) {
    const auto& [format, size] = GetParam();
    const auto [width, height] = size;
    const auto path = m_folder / (std::string("picture.") + format);
    PictureFileOptions options;
    options.quality = 100;
    ASSERT_TRUE(WritePictureFile(PatternImage(width, height), path, format, options));

    std::int32_t loadedWidth = 0;
    std::int32_t loadedHeight = 0;
    Bytes pixels;
    std::string reason;
    ASSERT_TRUE(LoadImageFile(path, loadedWidth, loadedHeight, pixels, &reason)) << reason;
    EXPECT_EQ(loadedWidth, width);
    EXPECT_EQ(loadedHeight, height);

    // Exactly what the independent reader decodes, bottom row first.
    const ArgbPicture decoded = ReadWithIndependentReader(path);
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    // Rows are packed here, unlike the aligned rows the writers take: width 5 gives 15 bytes a
    // row, not 16.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // This is exact for JPEG too: both sides decode the same file, so what was lost in
            // writing it cannot make them differ.
            EXPECT_EQ(PixelAt(pixels, width, height, x, y), RgbOf(decoded.At(x, y)))
                << x << ", " << y;
        }
    }
    // And the picture written: exactly for the lossless formats. JPEG blurs colour over 2 × 2
    // pixels, but still shows the top dark and the bottom bright.
    if (std::string(format) != "jpg") {
        ExpectPattern(pixels, width, height);
    } else if (height > 1) {
        // Were the rows upside down, this would fail: in a 5 x 3 picture red is 20 along the top
        // row and 220 along the bottom one. A picture one row high has nothing to compare.
        EXPECT_LT(RowBrightness(pixels, width, height - 1), RowBrightness(pixels, width, 0));
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, hence a form such as
// png_5x3.
std::string NameOf(const std::tuple<const char*, std::tuple<int, int>>& param) {
    const std::tuple<int, int>& size = std::get<1>(param);
    return std::string(std::get<0>(param)) + "_" + std::to_string(std::get<0>(size)) + "x" +
           std::to_string(std::get<1>(size));
}

// Widths 5, 3, 1 and 33 would need padding in an aligned buffer and 8 would not, so padding left
// in the loaded rows shows up. Three formats with five sizes make 15 cases.
INSTANTIATE_TEST_SUITE_P(FormatsAndSizes, LoadImageFileTest,
                         ::testing::Combine(::testing::Values("bmp", "png", "jpg"),
                                            ::testing::Values(std::tuple{5, 3}, std::tuple{3, 7},
                                                              std::tuple{1, 1}, std::tuple{8, 2},
                                                              std::tuple{33, 17})),
                         [](const auto& info) { return NameOf(info.param); });

TEST(LoadImageFileContentTest, TransparencyIsLaidOntoWhite) {
    TemporaryFolder folder;
    ArgbPicture image(3, 1);
    image.Set(0, 0, Argb(10, 20, 30, 0));
    image.Set(1, 0, Argb(10, 20, 30, 255));
    image.Set(2, 0, Argb(0, 0, 0, 128));
    const auto path = folder / "alpha.png";
    PictureFileOptions options;
    // Without alpha in the file there would be nothing to lay onto white.
    options.storedAs = StoredAs::kArgb8;
    ASSERT_TRUE(WritePictureFile(image, path, "png", options));
    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    ASSERT_TRUE(LoadImageFile(path, width, height, pixels));
    // Blue comes first in each pixel. The transparent pixel turns white whatever its colour, the
    // opaque one keeps 10, 20, 30 in reverse order, and black at alpha 128 lets 255 - 128 = 127 of
    // the white through.
    const Bytes expected = {255, 255, 255, 30, 20, 10, 127, 127, 127};
    EXPECT_EQ(pixels, expected);
}

TEST(LoadImageFileContentTest, ContentDecidesTheFormatNotTheName) {
    TemporaryFolder folder;
    const auto path = folder / "really-a-png.jpg";
    // PNG is lossless, so the pattern can be compared exactly; a loader that went by the suffix
    // would take these bytes for JPEG.
    ASSERT_TRUE(WritePictureFile(PatternImage(5, 3), path, "png"));
    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    std::string reason;
    ASSERT_TRUE(LoadImageFile(path, width, height, pixels, &reason)) << reason;
    ExpectPattern(pixels, 5, 3);
}

TEST(DecodableImageSuffixesTest, AreBareLowerCaseNamesSortedOnceWithTheUsualFormats) {
    const std::vector<std::string> suffixes = DecodableImageSuffixes();
    // The order matters to the checks below: adjacent_find sees only neighbouring duplicates, and
    // binary_search needs a sorted range.
    EXPECT_TRUE(std::is_sorted(suffixes.begin(), suffixes.end()));
    EXPECT_EQ(std::adjacent_find(suffixes.begin(), suffixes.end()), suffixes.end()) << "twice";
    for (const std::string& suffix : suffixes) {
        // all_of holds for an empty string, so the check below would let one pass.
        EXPECT_FALSE(suffix.empty());
        EXPECT_TRUE(
            std::all_of(suffix.begin(), suffix.end(),
                        [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }))
            << "\"" << suffix << "\"";
    }
    for (const char* usual : {"bmp", "jpg", "jpeg", "png"}) {
        EXPECT_TRUE(std::binary_search(suffixes.begin(), suffixes.end(), std::string(usual)))
            << usual;
    }
}

// Files that are not pictures: each must fail with a reason and leave the outputs alone.
class LoadImageFileFailureTest : public ::testing::TestWithParam<const char*> {};

// The parameter's name chooses what is put at the path. MissingFile matches no branch, so nothing
// is created for it.
TEST_P(LoadImageFileFailureTest, FailsCleanly) {
    TemporaryFolder folder;
    const std::string kind = GetParam();
    auto path = folder / "picture.png";
    if (kind == "TextFileNamedPng") {
        WriteFileBytes(path,
                       Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    } else if (kind == "TruncatedPng" || kind == "PngWithoutItsPixels") {
        ASSERT_TRUE(WritePictureFile(PatternImage(40, 30), path, "png"));
        Bytes bytes = ReadFileBytes(path);
        // Both cuts keep the start of a valid PNG, so the failure comes only after the format is
        // recognised. The signature takes 8 bytes and the header chunk 25, so 33 bytes still give
        // the size, 40 x 30, but no pixel data.
        bytes.resize(kind == "TruncatedPng" ? bytes.size() / 2 : 33);
        WriteFileBytes(path, bytes);
    } else if (kind == "EmptyFile") {
        WriteFileBytes(path, {});
    } else if (kind == "Folder") {
        std::filesystem::create_directory(path);
    }
    // Values other than zero and empty reveal a loader that clears its outputs before it fails.
    std::int32_t width = 17;
    std::int32_t height = 19;
    Bytes pixels = {1, 2, 3};
    std::string reason;
    EXPECT_FALSE(LoadImageFile(path, width, height, pixels, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(width, 17);
    EXPECT_EQ(height, 19);
    EXPECT_EQ(pixels, (Bytes{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(BadFiles, LoadImageFileFailureTest,
                         ::testing::Values("MissingFile", "TextFileNamedPng", "TruncatedPng",
                                           "PngWithoutItsPixels", "EmptyFile", "Folder"),
                         [](const auto& info) { return std::string(info.param); });

// The parameter is the width; the height stays at 3, enough to tell the top, middle and bottom
// rows apart.
class WritePngFileTest : public ::testing::TestWithParam<int> {};

TEST_P(WritePngFileTest, RoundTripsThroughAnIndependentReaderUpright) {
    const int width = GetParam();
    const int height = 3;
    TemporaryFolder folder;
    const std::size_t row = AlignedRowLength(width);
    // Padding starts as 0xCD and the loop below fills only the colour bytes, so a writer that took
    // the padding for pixels would give wrong colours.
    Bytes pixels(row * height, 0xCD);
    for (int r = 0; r < height; ++r) {
        for (int j = 0; j < width * 3; ++j) {
            // The largest value, at width 8, is 2 * 50 + 23 = 123, so nothing wraps.
            pixels[r * row + j] = static_cast<std::uint8_t>(r * 50 + j);
        }
    }
    const auto path = folder / "picture.png";
    std::string reason;
    ASSERT_TRUE(WritePngFile(path, width, height, pixels.data(), &reason)) << reason;
    // Nothing but the finished picture may remain, so a temporary file left beside it would fail
    // here.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"picture.png"});
    const ArgbPicture image = ReadWithIndependentReader(path);
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The reader counts rows from the top and the buffer from the bottom: with height 3, y
            // = 0 is buffer row 2.
            const std::uint8_t* bgr = pixels.data() + (height - 1 - y) * row + 3 * x;
            EXPECT_EQ(image.At(x, y), Argb(bgr[2], bgr[1], bgr[0])) << x << ", " << y;
        }
    }
}

// These widths need 1, 3, 0, 1 and 0 bytes of padding per row.
INSTANTIATE_TEST_SUITE_P(Widths, WritePngFileTest, ::testing::Values(1, 3, 4, 5, 8),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

TEST(WritePngFileFailureTest, UnwritableTargetLeavesNothing) {
    TemporaryFolder folder;
    // A 4 x 2 picture needs 24 bytes and this holds 32, so the missing folder is the only cause of
    // the first refusal.
    const Bytes pixels(16 * 2, 7);
    std::string reason;
    EXPECT_FALSE(WritePngFile(folder / "missing" / "picture.png", 4, 2, pixels.data(), &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(WritePngFile(folder / "picture.png", 4, 2, nullptr));
    // This covers both attempts: the first must not create the missing folder, nor the second an
    // empty picture.png.
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
