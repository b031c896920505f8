// The size each format's header claims, from the first bytes of the file, and no size from a
// header too short to hold one.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/picture_bytes/picture_size.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds handmade headers to DeclaredPictureSize and compares the size it reports. Each case runs
// through two tests: once whole, and once cut at a series of lengths that must all be refused. Png
// and Bmp build the headers whose size fields vary between cases, and a last test offers bytes of
// no format it knows.
struct SizeCase {
    const char* name;
    Bytes header;
    std::int64_t width, height;
};

// Names the case in test reports.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class DeclaredPictureSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(DeclaredPictureSizeTest, IsWhatTheHeaderClaims) {
    std::int64_t width = 0, height = 0;
    ASSERT_TRUE(DeclaredPictureSize(GetParam().header, width, height));
    EXPECT_EQ(width, GetParam().width);
    EXPECT_EQ(height, GetParam().height);
}

TEST_P(DeclaredPictureSizeTest, HeaderCutBeforeTheSizeClaimsNone) {
    const Bytes& header = GetParam().header;
    // The JPEG's frame lies after its tables; the others' sizes end their first 24 bytes.
    for (std::size_t length = 0; length < std::min<std::size_t>(header.size(), 24); ++length) {
        // No header claims -7, so finding it afterwards shows that a refusal leaves the caller's
        // variables untouched.
        std::int64_t width = -7, height = -7;
        EXPECT_FALSE(
            DeclaredPictureSize(Bytes(header.begin(), header.begin() + length), width, height))
            << length;
        EXPECT_EQ(width, -7);
        EXPECT_EQ(height, -7);
    }
}

Bytes Png(std::uint32_t width, std::uint32_t height) {
    // The 8-byte signature, then the first chunk's length, 13, and its type. Width and height
    // follow at bytes 16 and 20.
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height}) {
        // PNG stores numbers highest byte first: 640 becomes 0, 0, 2, 0x80.
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(std::uint8_t(value >> shift));
        }
    }
    // Bit depth 8, colour type 2 and three zero fields end the chunk's 13 bytes; the last four
    // stand where its checksum goes and are not a computed one.
    png.insert(png.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return png;
}

Bytes Bmp(std::int32_t width, std::int32_t height) {
    Bytes bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    for (int i = 0; i < 4; ++i) {
        bmp[18 + i] = std::uint8_t(std::uint32_t(width) >> (8 * i));
        // BMP stores the lowest byte first. The top-down case's -2 becomes FE FF FF FF, and its
        // size is still expected as 2.
        bmp[22 + i] = std::uint8_t(std::uint32_t(height) >> (8 * i));
    }
    bmp[28] = 24;
    return bmp;
}

// GIF's 0x20, 0x03 is 0x0320 = 800, lowest byte first. The JPEG frame gives its height before its
// width, highest byte first: 0x012C = 300, then 0x00C8 = 200.
INSTANTIATE_TEST_SUITE_P(
    Formats, DeclaredPictureSizeTest,
    testing::Values(
        SizeCase{"Png", Png(640, 480), 640, 480},
        SizeCase{"PngAtTheTopOf32Bits", Png(0xFFFFFFFF, 0x80000000), 0xFFFFFFFF, 0x80000000},
        SizeCase{"Gif", {'G', 'I', 'F', '8', '9', 'a', 0x20, 0x03, 0x58, 0x02}, 800, 600},
        SizeCase{"Bmp", Bmp(300, 200), 300, 200}, SizeCase{"TopDownBmp", Bmp(3, -2), 3, 2},
        SizeCase{"Jpeg",
                 {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J',  'F',  'I', 'F',  0, 1,    1,    0,
                  0,    1,    0,    1,    0, 0,  0xFF, 0xC0, 0,   17,   8, 0x01, 0x2C, 0x00,
                  0xC8, 3,    1,    0x22, 0, 2,  0x11, 1,    3,   0x11, 1, 0xFF, 0xDA},
                 200,
                 300}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(DeclaredPictureSizeFormatsTest, OtherFilesClaimNone) {
    std::int64_t width = 0, height = 0;
    // A TIFF signature padded well past the 10 bytes that suffice for the GIF case, so the refusal
    // is not owed to a short file.
    const Bytes tiff{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(DeclaredPictureSize(tiff, width, height));
    EXPECT_FALSE(DeclaredPictureSize(Bytes(100, 0), width, height));
}

}  // namespace
