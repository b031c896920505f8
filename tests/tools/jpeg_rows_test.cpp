// DecodePlainJpeg against the platform's decoder: for every JPEG file it takes, the same
// pixels byte for byte (every chroma subsampling, progressive and optimised files, a file cut
// short, odd sizes); every file whose pixels need more than the plain decode (a colour
// profile, an EXIF turn, CMYK, grey) and every file that is no JPEG it leaves to the platform.

#include "tools/edges/jpeg_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "imaging/image_file.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/hostile_files.h"
#include "tests/support/hostile_files_bytes.h"

namespace {

// Smooth colour, a hard edge and some noise, so that every kind of block occurs.
std::vector<std::uint8_t> RgbRows(int width, int height) {
    std::vector<std::uint8_t> rows(std::size_t(width) * height * 3);
    std::uint32_t state = 99;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            std::uint8_t* pixel = &rows[(std::size_t(y) * width + x) * 3];
            pixel[0] = static_cast<std::uint8_t>(x * 255 / std::max(width - 1, 1));
            pixel[1] = static_cast<std::uint8_t>(x > width / 2 ? 200 : 30 + (state >> 28));
            pixel[2] = static_cast<std::uint8_t>(y * 7 + (state >> 29));
        }
    }
    return rows;
}

// A JPEG file written by libjpeg with the luma sampling factors given (chroma at 1 x 1).
void WriteJpeg(const std::filesystem::path& path, int width, int height, int lumaH, int lumaV,
               bool progressive, int quality) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct encoder;
    jpeg_error_mgr error;
    encoder.err = jpeg_std_error(&error);
    jpeg_create_compress(&encoder);
    jpeg_stdio_dest(&encoder, file);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    encoder.comp_info[0].h_samp_factor = lumaH;
    encoder.comp_info[0].v_samp_factor = lumaV;
    if (progressive) {
        jpeg_simple_progression(&encoder);
    }
    jpeg_start_compress(&encoder, TRUE);
    std::vector<std::uint8_t> rows = RgbRows(width, height);
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row = rows.data() + std::size_t(encoder.next_scanline) * width * 3;
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::fclose(file);
}

// Both decoders' rows of the file, compared byte for byte.
void ExpectSameRowsAsThePlatform(const std::filesystem::path& path, const PlainJpeg& fast) {
    std::string reason;
    const auto platform = DecodeImageRows(path, &reason);
    ASSERT_TRUE(platform) << reason;
    ASSERT_EQ(fast.width, platform->Width());
    ASSERT_EQ(fast.height, platform->Height());
    const std::size_t rowBytes = std::size_t(fast.width) * 3;
    for (int y = 0; y < fast.height; ++y) {
        // Row y from the top is the buffer's row height - 1 - y.
        const std::uint8_t* mine = fast.rows.get() + rowBytes * (fast.height - 1 - y);
        const std::uint8_t* theirs = platform->Scan0() + platform->Stride() * y;
        ASSERT_EQ(std::vector<std::uint8_t>(mine, mine + rowBytes),
                  std::vector<std::uint8_t>(theirs, theirs + rowBytes))
            << "row " << y;
    }
}

struct PlainCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
};

void PrintTo(const PlainCase& plain, std::ostream* out) {
    *out << plain.name;
}

class PlainJpegTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainJpegTest, GivesThePlatformDecodersPixels) {
    TemporaryFolder folder;
    const auto path = folder / "picture.jpg";
    GetParam().write(path);
    PlainJpeg fast;
    ASSERT_TRUE(DecodePlainJpeg(path, fast)) << "left to the platform";
    ExpectSameRowsAsThePlatform(path, fast);
}

std::function<void(const std::filesystem::path&)> Sampled(int width, int height, int h, int v,
                                                          bool progressive = false,
                                                          int quality = 90) {
    return [=](const std::filesystem::path& path) {
        WriteJpeg(path, width, height, h, v, progressive, quality);
    };
}

void WriteWithQt(const std::filesystem::path& path, bool optimized, bool progressive) {
    QImage image(45, 31, QImage::Format_RGB888);
    const std::vector<std::uint8_t> rows = RgbRows(45, 31);
    for (int y = 0; y < 31; ++y) {
        std::memcpy(image.scanLine(y), rows.data() + std::size_t(y) * 45 * 3, 45 * 3);
    }
    QImageWriter writer(QString::fromStdString(path.string()), "jpg");
    writer.setOptimizedWrite(optimized);
    writer.setProgressiveScanWrite(progressive);
    ASSERT_TRUE(writer.write(image));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlainJpegTest,
    ::testing::Values(PlainCase{"Subsampled420", Sampled(64, 48, 2, 2)},
                      PlainCase{"Subsampled422", Sampled(50, 30, 2, 1)},
                      PlainCase{"Subsampled440", Sampled(30, 50, 1, 2)},
                      PlainCase{"Full444", Sampled(33, 17, 1, 1, false, 100)},
                      PlainCase{"OddSize420", Sampled(37, 65, 2, 2, false, 60)},
                      PlainCase{"OnePixel", Sampled(1, 1, 2, 2)},
                      PlainCase{"Progressive", Sampled(70, 41, 2, 2, true)},
                      PlainCase{"WrittenByQt",
                                [](const auto& path) { WriteWithQt(path, false, false); }},
                      PlainCase{"OptimizedAndProgressiveByQt",
                                [](const auto& path) { WriteWithQt(path, true, true); }},
                      PlainCase{"ExifUpright",
                                [](const auto& path) {
                                    WriteWithQt(path, false, false);
                                    FileBytes bytes = ReadFileBytes(path);
                                    InsertExifOrientation(bytes, 1);
                                    WriteFileBytes(path, bytes);
                                }},
                      PlainCase{"CutShort",
                                [](const auto& path) {
                                    WriteJpeg(path, 64, 64, 2, 2, false, 95);
                                    FileBytes bytes = ReadFileBytes(path);
                                    bytes.resize(bytes.size() * 2 / 3);
                                    WriteFileBytes(path, bytes);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every hostile file: the platform decides whatever this one leaves to it, and whatever it
// takes decodes to the platform's pixels.
class PlainJpegHostileTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(PlainJpegHostileTest, TakesOnlyWhatItDecodesAlike) {
    TemporaryFolder folder;
    const std::filesystem::path path = GetParam().write(folder.Path());
    PlainJpeg fast;
    const bool taken = DecodePlainJpeg(path, fast);
    const std::string name = GetParam().name;
    if (name.find("Icc") != std::string::npos || name.find("Exif") != std::string::npos ||
        name.find("Cmyk") != std::string::npos || name.find("Jpeg") == std::string::npos) {
        EXPECT_FALSE(taken) << "its pixels need more than the plain decode";
    }
    if (taken) {
        ExpectSameRowsAsThePlatform(path, fast);
        EXPECT_EQ(fast.damage.damaged, GetParam().damaged);
    }
    if (taken && fast.damage.firstRow >= 0) {
        // The rows named missing end in libjpeg's grey (the first block row of them is grey
        // from where the data ran out, its left part may be the picture's), the last one all
        // grey; the row above them is the picture's.
        const auto row = [&](std::int32_t fromTop) {
            return fast.rows.get() + std::size_t(fast.height - 1 - fromTop) * fast.width * 3;
        };
        const auto isGrey = [](const std::uint8_t* begin, const std::uint8_t* end) {
            return std::all_of(begin, end, [](std::uint8_t v) { return v == 128; });
        };
        const std::size_t rowBytes = std::size_t(fast.width) * 3;
        EXPECT_EQ(fast.damage.lastRow, fast.height - 1);
        EXPECT_TRUE(isGrey(row(fast.damage.lastRow), row(fast.damage.lastRow) + rowBytes));
        for (std::int32_t k = fast.damage.firstRow; k <= fast.damage.lastRow; ++k) {
            EXPECT_TRUE(isGrey(row(k) + rowBytes - 3, row(k) + rowBytes)) << "row " << k;
        }
        if (fast.damage.firstRow > 0) {
            const std::uint8_t* above = row(fast.damage.firstRow - 1);
            EXPECT_FALSE(isGrey(above, above + rowBytes));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PlainJpegHostileTest, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& info) { return HostileFileName(info.param); });

TEST(PlainJpegTest, LeavesGreyToThePlatform) {
    TemporaryFolder folder;
    QImage grey(20, 10, QImage::Format_Grayscale8);
    grey.fill(77);
    ASSERT_TRUE(grey.save(QString::fromStdString((folder / "grey.jpg").string()), "jpg"));
    PlainJpeg picture;
    EXPECT_FALSE(DecodePlainJpeg(folder / "grey.jpg", picture));
    EXPECT_FALSE(picture.rows);
}

TEST(PlainJpegTest, LeavesAMissingFileToThePlatform) {
    TemporaryFolder folder;
    PlainJpeg picture;
    EXPECT_FALSE(DecodePlainJpeg(folder / "missing.jpg", picture));
}

}  // namespace
