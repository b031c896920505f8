// The BMP writer: every header field, rows bottom row first with zero padding, a round trip
// through an independent reader (Qt's on Linux, GDI+ on Windows), and failures that leave the
// target as it was. The failures only a POSIX system can stage are in bmp_writer_posix_test.cpp.

#include "imaging/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "imaging/bgr_buffer.h"
#include "tests/imaging/bmp_writer_fixture.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/picture_writer.h"

namespace {

// Checks the written file in two ways for each size in the grid: byte by byte against the layout,
// with Field putting header numbers together, and pixel by pixel through a reader that shares no
// assumption with those offsets. Both start from AlignedPicture, whose row 0 is the bottom row.
// The failure tests note the folder's names, attempt a write that must be refused and hand the
// names to ExpectNothingChanged, so the names have to be taken after any staging of their own.
std::uint32_t Field(const Bytes& file, std::size_t offset, int size) {
    std::uint32_t value = 0;
    // BMP numbers are little-endian, so the highest byte goes in first: 0x42, 0x4D gives 0x4D,
    // then 0x4D42.
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | file[offset + i];
    }
    return value;
}

// The parameter is width, then height. Each test gets a fixture of its own, so the repeated name
// picture.bmp meets no earlier file.
class BmpLayoutTest : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    TemporaryFolder m_folder;
};

TEST_P(BmpLayoutTest, HeaderFieldsAndRowsAreThoseOfA24BitBmp) {
    const auto [width, height] = GetParam();
    const Bytes pixels = AlignedPicture(width, height);
    const auto path = m_folder / "picture.bmp";
    ASSERT_TRUE(WriteBmpFile(path, width, height, pixels.data()));

    const Bytes file = ReadFileBytes(path);
    const std::uint32_t row = static_cast<std::uint32_t>(AlignedRowLength(width));
    const std::uint32_t image = row * height;
    // This has to stop the test on a mismatch, because the checks below index the file without
    // looking at its size.
    ASSERT_EQ(file.size(), 54u + image);
    EXPECT_EQ(Field(file, 0, 2), 0x4D42u);  // "BM"
    EXPECT_EQ(Field(file, 2, 4), 54u + image);
    EXPECT_EQ(Field(file, 6, 2), 0u);
    EXPECT_EQ(Field(file, 8, 2), 0u);
    EXPECT_EQ(Field(file, 10, 4), 54u);
    EXPECT_EQ(Field(file, 14, 4), 40u);
    EXPECT_EQ(Field(file, 18, 4), static_cast<std::uint32_t>(width));
    // A positive height tells readers that the bottom row comes first, which is the order the
    // buffer already has.
    EXPECT_EQ(Field(file, 22, 4), static_cast<std::uint32_t>(height));
    EXPECT_EQ(Field(file, 26, 2), 1u);
    EXPECT_EQ(Field(file, 28, 2), 24u);
    EXPECT_EQ(Field(file, 30, 4), 0u);
    EXPECT_EQ(Field(file, 34, 4), image);
    for (std::size_t offset : {38, 42, 46, 50}) {
        EXPECT_EQ(Field(file, offset, 4), 0u) << "offset " << offset;
    }
    for (int r = 0; r < height; ++r) {
        for (std::uint32_t j = 0; j < row; ++j) {
            // Width 5 has 15 colour bytes in a row of 16, so byte 15 must be 0 although the buffer
            // holds 0xCD there.
            const std::uint8_t expected = j < width * 3u ? pixels[r * row + j] : 0;
            ASSERT_EQ(file[54 + r * row + j], expected) << "row " << r << " byte " << j;
        }
    }
    if (width % 4 == 0) {
        EXPECT_EQ(Bytes(file.begin() + 54, file.end()), pixels) << "packed rows, as they are";
    }
}

TEST_P(BmpLayoutTest, AnIndependentReaderSeesThePictureUpright) {
    const auto [width, height] = GetParam();
    const Bytes pixels = AlignedPicture(width, height);
    const auto path = m_folder / "picture.bmp";
    ASSERT_TRUE(WriteBmpFile(path, width, height, pixels.data()));

    const ArgbPicture image = ReadWithIndependentReader(path);
    ASSERT_EQ(image.width, width) << "the reader could not read the file";
    ASSERT_EQ(image.height, height);
    const std::size_t row = AlignedRowLength(width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Buffer row 0 is the bottom row of the picture.
            const std::uint8_t* bgr = pixels.data() + (height - 1 - y) * row + 3 * x;
            // The file has no alpha, so the reader must report opaque pixels. The first pixel of
            // buffer row 0 holds blue 0, green 7, red 14, which makes 0xFF0E0700.
            const std::uint32_t expected =
                0xFF000000u | std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
            EXPECT_EQ(image.At(x, y), expected) << x << ", " << y;
        }
    }
}

// Widths 1 to 4 need 1, 2, 3 and 0 bytes of padding, so every padding length occurs. With three
// heights for each of nine widths, both tests run 27 times.
INSTANTIATE_TEST_SUITE_P(Sizes, BmpLayoutTest,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4, 5, 8, 13, 16, 700),
                                            ::testing::Values(1, 3, 4)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "x" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST_F(BmpFailureTest, NullPixelsWriteNothing) {
    const auto names = m_folder.Names();
    EXPECT_FALSE(WriteBmpFile(m_existing, 4, 4, nullptr));
    EXPECT_FALSE(WriteBmpFile(m_folder / "new.bmp", 4, 4, nullptr));
    ExpectNothingChanged(names);
}

TEST_F(BmpFailureTest, NegativeSizeWritesNothing) {
    const auto names = m_folder.Names();
    // The buffer is real and large enough for 4 x 4, so only the sign can be the cause of the
    // refusal.
    EXPECT_FALSE(WriteBmpFile(m_existing, -4, 4, m_pixels.data()));
    EXPECT_FALSE(WriteBmpFile(m_existing, 4, -4, m_pixels.data()));
    ExpectNothingChanged(names);
}

TEST_F(BmpFailureTest, FolderThatDoesNotExist) {
    const auto names = m_folder.Names();
    std::string reason;
    EXPECT_FALSE(
        WriteBmpFile(m_folder / "missing" / "picture.bmp", 64, 64, m_pixels.data(), &reason));
    EXPECT_FALSE(reason.empty());
    ExpectNothingChanged(names);
}

TEST_F(BmpFailureTest, TargetThatIsAFolder) {
    std::filesystem::create_directory(m_folder / "folder.bmp");
    const auto names = m_folder.Names();
    EXPECT_FALSE(WriteBmpFile(m_folder / "folder.bmp", 64, 64, m_pixels.data()));
    // The set of names would look the same if a file had taken the folder's place, so its kind is
    // checked as well.
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "folder.bmp"));
    ExpectNothingChanged(names);
}

}  // namespace
