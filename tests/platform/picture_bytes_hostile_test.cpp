// Every hostile file through every reader of picture bytes, as the Windows decoder calls them
// before its codec sees a file: none may crash or read outside the file (the sanitizer build
// watches), each either refuses or gives what a sound file would give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/picture_bytes/bmp_completion.h"
#include "platform/picture_bytes/jpeg_segments.h"
#include "platform/picture_bytes/picture_size.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/hostile_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The decoder's allocation limit at 4 bytes a pixel: larger claims are refused before any
// reader that allocates for the pixels (CompleteBmp) runs.
constexpr std::int64_t kLimitBytes = std::int64_t{1024} << 20;

bool WithinLimit(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kLimitBytes / height / 4;
}

std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

std::uint32_t LittleEndian32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

class PictureBytesHostileTest : public testing::TestWithParam<HostileFile> {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        const std::filesystem::path path = GetParam().write(m_folder.Path());
        // A folder or a missing file reaches the readers as no bytes at all.
        if (std::filesystem::is_regular_file(path)) {
            m_file = ReadFileBytes(path);
        }
    }

    TemporaryFolder m_folder;
    Bytes m_file;
};

TEST_P(PictureBytesHostileTest, DeclaredSizeIsTheShownSizeOfWhatDecodes) {
    std::int64_t width = -1, height = -1;
    if (!DeclaredPictureSize(m_file, width, height) || !GetParam().decodes) {
        return;  // a refusal, or a claim the decoder's limit refuses
    }
    // A quarter turn shows the stored height across.
    const bool turned = IsJpeg(m_file) && JpegExifOrientation(m_file) >= 5;
    EXPECT_EQ(turned ? height : width, GetParam().width);
    EXPECT_EQ(turned ? width : height, GetParam().height);
}

TEST_P(PictureBytesHostileTest, JpegSegmentsGiveAFrameATurnAndAWholeProfileOrNothing) {
    std::int64_t width = 0, height = 0, declaredWidth = 0, declaredHeight = 0;
    const bool framed = JpegFrameSize(m_file, width, height);
    if (!IsJpeg(m_file)) {
        // The decoder asks only of JPEG files; any other bytes may give anything but a fault.
        const int orientation = JpegExifOrientation(m_file);
        EXPECT_TRUE(orientation >= 1 && orientation <= 8);
        EXPECT_LE(JpegIccProfile(m_file).size(), m_file.size());
        return;
    }
    EXPECT_EQ(framed, DeclaredPictureSize(m_file, declaredWidth, declaredHeight));
    if (framed) {
        EXPECT_EQ(width, declaredWidth);
        EXPECT_EQ(height, declaredHeight);
        EXPECT_TRUE(width >= 0 && width <= 0xFFFF && height >= 0 && height <= 0xFFFF);
    }
    const int orientation = JpegExifOrientation(m_file);
    EXPECT_GE(orientation, 1);
    EXPECT_LE(orientation, 8);

    const Bytes profile = JpegIccProfile(m_file);
    EXPECT_LE(profile.size(), m_file.size());
    if (!profile.empty() && GetParam().decodes) {
        // A profile put together from a sound file starts with its own size and signature.
        ASSERT_GE(profile.size(), 128u);
        EXPECT_EQ(BigEndian32(profile, 0), profile.size());
        EXPECT_EQ(std::memcmp(profile.data() + 36, "acsp", 4), 0);
    }

    Bytes ended = m_file;
    EndCutShortJpeg(ended);
    ASSERT_GE(ended.size(), 2u);
    EXPECT_LE(ended.size() - m_file.size(), 2u);
    EXPECT_TRUE(std::equal(m_file.begin(), m_file.end(), ended.begin()));
    EXPECT_EQ(ended[ended.size() - 2], 0xFF);
    EXPECT_EQ(ended.back(), 0xD9);
    Bytes endedTwice = ended;
    EndCutShortJpeg(endedTwice);
    EXPECT_EQ(endedTwice, ended);
}

TEST_P(PictureBytesHostileTest, BmpCompletionHoldsEveryRowTheHeaderClaims) {
    Bytes completed = m_file;
    if (!IsBmp(m_file)) {
        CompleteBmp(completed);
        EXPECT_EQ(completed, m_file) << "a file that is no BMP is left as it is";
        return;
    }
    std::int64_t width = 0, height = 0;
    ASSERT_TRUE(BmpSize(m_file, width, height));
    EXPECT_GE(height, 0);
    if (!WithinLimit(width, height)) {
        return;  // refused by the decoder before completion
    }
    CompleteBmp(completed);
    // A file that ends inside its info header or palette, or before its pixel data, is left
    // for the decoder to refuse.
    const std::uint32_t fileBitCount = m_file[28] | m_file[29] << 8;
    const std::uint32_t colours = LittleEndian32(m_file, 46);
    const std::uint64_t paletteEnd =
        14 + std::uint64_t{LittleEndian32(m_file, 14)} +
        (fileBitCount <= 8 ? 4 * std::uint64_t{colours != 0 ? colours : 1u << fileBitCount} : 0);
    if (std::max<std::uint64_t>(paletteEnd, LittleEndian32(m_file, 10)) >= m_file.size()) {
        EXPECT_EQ(completed, m_file);
        EXPECT_FALSE(GetParam().decodes);
        return;
    }
    ASSERT_TRUE(IsBmp(completed));
    std::int64_t completedWidth = 0, completedHeight = 0;
    ASSERT_TRUE(BmpSize(completed, completedWidth, completedHeight));
    EXPECT_EQ(completedWidth, width);
    EXPECT_EQ(completedHeight, height);
    const std::uint32_t bitCount = completed[28] | completed[29] << 8;
    const std::uint32_t compression = LittleEndian32(completed, 30);
    if (compression == 0 && bitCount >= 1 && bitCount <= 32) {
        const std::uint64_t rowBytes = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
        EXPECT_GE(completed.size(), LittleEndian32(completed, 10) + rowBytes * height);
    }
    // Completing twice changes nothing more.
    Bytes again = completed;
    CompleteBmp(again);
    EXPECT_EQ(again, completed);
}

INSTANTIATE_TEST_SUITE_P(Files, PictureBytesHostileTest, testing::ValuesIn(HostileFiles()),
                         [](const testing::TestParamInfo<HostileFile>& info) {
                             return HostileFileName(info.param);
                         });

}  // namespace
