// LoadImageFile on pictures the tests write with Qt, and WritePngFile read back with Qt.

#include "imaging/image_file.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "imaging/bgr_buffer.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Colour of pixel (x, y), y counted from the top: distinct everywhere, dark at the top and
// bright at the bottom, and smooth enough for JPEG to keep it close.
QColor PatternColor(int x, int y, int width, int height) {
    const int across = width > 1 ? x * 200 / (width - 1) : 100;
    const int down = height > 1 ? y * 200 / (height - 1) : 100;
    return QColor(20 + down, 30 + across / 2, 40 + (down + across) / 4);
}

QImage PatternImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y, PatternColor(x, y, width, height));
        }
    }
    return image;
}

// Checks every pixel of a packed bottom-up buffer against the pattern.
void ExpectPattern(const Bytes& pixels, int width, int height) {
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* bgr = pixels.data() + ((height - 1 - y) * width + x) * 3;
            const QColor expected = PatternColor(x, y, width, height);
            EXPECT_EQ(QColor(bgr[2], bgr[1], bgr[0]), expected) << x << ", " << y;
        }
    }
}

// Sum of the samples of buffer row r of a packed buffer.
int RowBrightness(const Bytes& pixels, int width, int r) {
    int sum = 0;
    for (int j = 0; j < width * 3; ++j) {
        sum += pixels[static_cast<std::size_t>(r) * width * 3 + j];
    }
    return sum;
}

class LoadImageFileTest
    : public ::testing::TestWithParam<std::tuple<const char*, std::tuple<int, int>>> {
protected:
    TemporaryFolder m_folder;
};

TEST_P(LoadImageFileTest, GivesThePixelsUprightBottomRowFirst) {
    const auto& [format, size] = GetParam();
    const auto [width, height] = size;
    const auto path = m_folder / (std::string("picture.") + format);
    QImageWriter writer(QtPath(path), format);
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(PatternImage(width, height))) << writer.errorString().toStdString();

    std::int32_t loadedWidth = 0;
    std::int32_t loadedHeight = 0;
    Bytes pixels;
    std::string reason;
    ASSERT_TRUE(LoadImageFile(path, loadedWidth, loadedHeight, pixels, &reason)) << reason;
    EXPECT_EQ(loadedWidth, width);
    EXPECT_EQ(loadedHeight, height);

    // Exactly what Qt's own reader decodes, bottom row first.
    const QImage decoded = QImageReader(QtPath(path)).read().convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* bgr = pixels.data() + ((height - 1 - y) * width + x) * 3;
            EXPECT_EQ(QColor(bgr[2], bgr[1], bgr[0]), decoded.pixelColor(x, y)) << x << ", " << y;
        }
    }
    // And the picture written: exactly for the lossless formats. JPEG blurs colour over 2 × 2
    // pixels, but still shows the top dark and the bottom bright.
    if (std::string(format) != "jpg") {
        ExpectPattern(pixels, width, height);
    } else if (height > 1) {
        EXPECT_LT(RowBrightness(pixels, width, height - 1), RowBrightness(pixels, width, 0));
    }
}

std::string NameOf(const std::tuple<const char*, std::tuple<int, int>>& param) {
    const std::tuple<int, int>& size = std::get<1>(param);
    return std::string(std::get<0>(param)) + "_" + std::to_string(std::get<0>(size)) + "x" +
           std::to_string(std::get<1>(size));
}

INSTANTIATE_TEST_SUITE_P(FormatsAndSizes, LoadImageFileTest,
                         ::testing::Combine(::testing::Values("bmp", "png", "jpg"),
                                            ::testing::Values(std::tuple{5, 3}, std::tuple{3, 7},
                                                              std::tuple{1, 1}, std::tuple{8, 2},
                                                              std::tuple{33, 17})),
                         [](const auto& info) { return NameOf(info.param); });

TEST(LoadImageFileContentTest, TransparencyIsLaidOntoWhite) {
    TemporaryFolder folder;
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(10, 20, 30, 0));
    image.setPixelColor(1, 0, QColor(10, 20, 30, 255));
    image.setPixelColor(2, 0, QColor(0, 0, 0, 128));
    const auto path = folder / "alpha.png";
    ASSERT_TRUE(image.save(QtPath(path), "png"));
    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    ASSERT_TRUE(LoadImageFile(path, width, height, pixels));
    const Bytes expected = {255, 255, 255, 30, 20, 10, 127, 127, 127};
    EXPECT_EQ(pixels, expected);
}

TEST(LoadImageFileContentTest, ContentDecidesTheFormatNotTheName) {
    TemporaryFolder folder;
    const auto path = folder / "really-a-png.jpg";
    ASSERT_TRUE(PatternImage(5, 3).save(QtPath(path), "png"));
    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    std::string reason;
    ASSERT_TRUE(LoadImageFile(path, width, height, pixels, &reason)) << reason;
    ExpectPattern(pixels, 5, 3);
}

TEST(LoadImageFileContentTest, EmbeddedColourProfileIsConvertedToSrgb) {
    TemporaryFolder folder;
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, QColor(200, 60, 40));
    image.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const auto path = folder / "adobe.png";
    ASSERT_TRUE(image.save(QtPath(path), "png"));
    QImage expected = image.copy();
    expected.convertToColorSpace(QColorSpace::SRgb);
    const QColor srgb = expected.pixelColor(0, 0);
    ASSERT_NE(srgb, QColor(200, 60, 40)) << "the profiles should differ for this colour";

    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    ASSERT_TRUE(LoadImageFile(path, width, height, pixels));
    EXPECT_NEAR(pixels[0], srgb.blue(), 1);
    EXPECT_NEAR(pixels[1], srgb.green(), 1);
    EXPECT_NEAR(pixels[2], srgb.red(), 1);
}

TEST(LoadImageFileContentTest, ExifOrientationIsApplied) {
    TemporaryFolder folder;
    // Stored 48 wide and 16 high, red, green and blue squares from left to right; to be shown
    // turned a quarter clockwise, 16 wide and 48 high with the red square at the top.
    QImage image(48, 16, QImage::Format_RGB888);
    for (int x = 0; x < 48; ++x) {
        const QColor color = x < 16   ? QColor(255, 0, 0)
                             : x < 32 ? QColor(0, 255, 0)
                                      : QColor(0, 0, 255);
        for (int y = 0; y < 16; ++y) {
            image.setPixelColor(x, y, color);
        }
    }
    const auto path = folder / "turned.jpg";
    QImageWriter writer(QtPath(path), "jpg");
    writer.setQuality(100);
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(image));

    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    ASSERT_TRUE(LoadImageFile(path, width, height, pixels));
    ASSERT_EQ(width, 16);
    ASSERT_EQ(height, 48);
    auto at = [&](int x, int yFromTop) { return pixels.data() + ((47 - yFromTop) * 16 + x) * 3; };
    EXPECT_GT(at(8, 8)[2], 200) << "red at the top";
    EXPECT_LT(at(8, 8)[0], 60);
    EXPECT_GT(at(8, 40)[0], 200) << "blue at the bottom";
    EXPECT_LT(at(8, 40)[2], 60);
}

// Files that are not pictures: each must fail with a reason and leave the outputs alone.
class LoadImageFileFailureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LoadImageFileFailureTest, FailsCleanly) {
    TemporaryFolder folder;
    const std::string kind = GetParam();
    auto path = folder / "picture.png";
    if (kind == "TextFileNamedPng") {
        WriteFileBytes(path,
                       Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    } else if (kind == "TruncatedPng" || kind == "PngWithoutItsPixels") {
        ASSERT_TRUE(PatternImage(40, 30).save(QtPath(path), "png"));
        Bytes bytes = ReadFileBytes(path);
        bytes.resize(kind == "TruncatedPng" ? bytes.size() / 2 : 33);
        WriteFileBytes(path, bytes);
    } else if (kind == "EmptyFile") {
        WriteFileBytes(path, {});
    } else if (kind == "Folder") {
        std::filesystem::create_directory(path);
    }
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

class WritePngFileTest : public ::testing::TestWithParam<int> {};

TEST_P(WritePngFileTest, RoundTripsThroughQtsReaderUpright) {
    const int width = GetParam();
    const int height = 3;
    TemporaryFolder folder;
    const std::size_t row = AlignedRowLength(width);
    Bytes pixels(row * height, 0xCD);
    for (int r = 0; r < height; ++r) {
        for (int j = 0; j < width * 3; ++j) {
            pixels[r * row + j] = static_cast<std::uint8_t>(r * 50 + j);
        }
    }
    const auto path = folder / "picture.png";
    std::string reason;
    ASSERT_TRUE(WritePngFile(path, width, height, pixels.data(), &reason)) << reason;
    EXPECT_EQ(folder.Names(), std::set<std::string>{"picture.png"});
    const QImage image = QImageReader(QtPath(path)).read();
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* bgr = pixels.data() + (height - 1 - y) * row + 3 * x;
            EXPECT_EQ(image.pixelColor(x, y), QColor(bgr[2], bgr[1], bgr[0])) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, WritePngFileTest, ::testing::Values(1, 3, 4, 5, 8),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

TEST(WritePngFileFailureTest, UnwritableTargetLeavesNothing) {
    TemporaryFolder folder;
    const Bytes pixels(16 * 2, 7);
    std::string reason;
    EXPECT_FALSE(WritePngFile(folder / "missing" / "picture.png", 4, 2, pixels.data(), &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(WritePngFile(folder / "picture.png", 4, 2, nullptr));
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
