// The BMP writer: every header field, rows bottom row first with zero padding, a round trip
// through Qt's reader, and failures that leave the target as it was.

#include "imaging/bmp_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <csignal>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "imaging/bgr_buffer.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Field(const Bytes& file, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | file[offset + i];
    }
    return value;
}

// An aligned picture whose padding holds 0xCD, which must never reach the file.
Bytes AlignedPicture(int width, int height) {
    const std::size_t row = AlignedRowLength(width);
    Bytes pixels(row * height, 0xCD);
    for (int r = 0; r < height; ++r) {
        for (int j = 0; j < width * 3; ++j) {
            pixels[r * row + j] = static_cast<std::uint8_t>((r * 31 + j * 7) % 256);
        }
    }
    return pixels;
}

QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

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
    ASSERT_EQ(file.size(), 54u + image);
    EXPECT_EQ(Field(file, 0, 2), 0x4D42u);  // "BM"
    EXPECT_EQ(Field(file, 2, 4), 54u + image);
    EXPECT_EQ(Field(file, 6, 2), 0u);
    EXPECT_EQ(Field(file, 8, 2), 0u);
    EXPECT_EQ(Field(file, 10, 4), 54u);
    EXPECT_EQ(Field(file, 14, 4), 40u);
    EXPECT_EQ(Field(file, 18, 4), static_cast<std::uint32_t>(width));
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
            const std::uint8_t expected = j < width * 3u ? pixels[r * row + j] : 0;
            ASSERT_EQ(file[54 + r * row + j], expected) << "row " << r << " byte " << j;
        }
    }
    if (width % 4 == 0) {
        EXPECT_EQ(Bytes(file.begin() + 54, file.end()), pixels) << "packed rows, as they are";
    }
}

TEST_P(BmpLayoutTest, QtsReaderSeesThePictureUpright) {
    const auto [width, height] = GetParam();
    const Bytes pixels = AlignedPicture(width, height);
    const auto path = m_folder / "picture.bmp";
    ASSERT_TRUE(WriteBmpFile(path, width, height, pixels.data()));

    QImageReader reader(QtPath(path));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);
    const std::size_t row = AlignedRowLength(width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Buffer row 0 is the bottom row of the picture.
            const std::uint8_t* bgr = pixels.data() + (height - 1 - y) * row + 3 * x;
            EXPECT_EQ(image.pixelColor(x, y), QColor(bgr[2], bgr[1], bgr[0])) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpLayoutTest,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4, 5, 8, 13, 16, 700),
                                            ::testing::Values(1, 3, 4)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "x" +
                                    std::to_string(std::get<1>(info.param));
                         });

class BmpFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(WriteFileBytes(m_existing, m_oldContent));
    }

    // The existing file still holds its old bytes and the folder holds nothing new.
    void ExpectNothingChanged(const std::set<std::string>& namesBefore) {
        EXPECT_EQ(ReadFileBytes(m_existing), m_oldContent);
        EXPECT_EQ(m_folder.Names(), namesBefore);
    }

    TemporaryFolder m_folder;
    const std::filesystem::path m_existing = m_folder / "existing.bmp";
    const Bytes m_oldContent = {'o', 'l', 'd'};
    const Bytes m_pixels = AlignedPicture(64, 64);
};

TEST_F(BmpFailureTest, NullPixelsWriteNothing) {
    const auto names = m_folder.Names();
    EXPECT_FALSE(WriteBmpFile(m_existing, 4, 4, nullptr));
    EXPECT_FALSE(WriteBmpFile(m_folder / "new.bmp", 4, 4, nullptr));
    ExpectNothingChanged(names);
}

TEST_F(BmpFailureTest, NegativeSizeWritesNothing) {
    const auto names = m_folder.Names();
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
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "folder.bmp"));
    ExpectNothingChanged(names);
}

TEST_F(BmpFailureTest, LinkToAFullDevice) {
    const auto link = m_folder / "full.bmp";
    std::filesystem::create_symlink("/dev/full", link);
    const auto names = m_folder.Names();
    EXPECT_FALSE(WriteBmpFile(link, 64, 64, m_pixels.data()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "/dev/full");
    ExpectNothingChanged(names);
}

TEST_F(BmpFailureTest, WriteFailingHalfway) {
    // A file size limit makes the kernel refuse the writes past 4 KiB of the 12 KiB file.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto names = m_folder.Names();
    std::string reason;
    const bool written = WriteBmpFile(m_existing, 64, 64, m_pixels.data(), &reason);
    setrlimit(RLIMIT_FSIZE, &original);
    EXPECT_FALSE(written);
    EXPECT_NE(reason.find("write"), std::string::npos) << reason;
    ExpectNothingChanged(names);
}

TEST_F(BmpFailureTest, ReadOnlyFolder) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write in any folder";
    }
    const auto folder = m_folder / "read-only";
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder / "existing.bmp", m_oldContent);
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(WriteBmpFile(folder / "existing.bmp", 64, 64, m_pixels.data()));
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(folder / "existing.bmp"), m_oldContent);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(BmpReplaceTest, ReplacesAnExistingFileKeepingItsPermissions) {
    TemporaryFolder folder;
    const auto path = folder / "picture.bmp";
    ASSERT_TRUE(WriteFileBytes(path, {'o', 'l', 'd'}));
    ::chmod(path.c_str(), 0640);
    const Bytes pixels = AlignedPicture(4, 2);
    ASSERT_TRUE(WriteBmpFile(path, 4, 2, pixels.data()));
    EXPECT_EQ(ReadFileBytes(path).size(), 54u + 24u);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"picture.bmp"});
}

TEST(BmpReplaceTest, WritesThroughASymbolicLink) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "real");
    const auto target = folder / "real" / "picture.bmp";
    ASSERT_TRUE(WriteFileBytes(target, {'o', 'l', 'd'}));
    const auto link = folder / "link.bmp";
    std::filesystem::create_symlink("real/picture.bmp", link);
    const Bytes pixels = AlignedPicture(4, 2);
    ASSERT_TRUE(WriteBmpFile(link, 4, 2, pixels.data()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target).size(), 54u + 24u);
}

}  // namespace
