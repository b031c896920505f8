// The BMP writer's failures and replacements that only a POSIX system stages: a link to a full
// device, a file size limit, a read-only folder, permissions and symbolic links.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "imaging/bmp_writer.h"
#include "tests/imaging/bmp_writer_fixture.h"

namespace {

// Stages a failing or delicate write in each test and then checks what is left on disk, since the
// return value alone would not show a damaged target or a leftover file. Two of the failure tests
// take the folder's names once the stage is set, call WriteBmpFile and compare through
// ExpectNothingChanged; the third checks a nested folder by hand. The BmpReplaceTest cases start
// from a three-byte file and expect a complete new picture in its place.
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
    // Only the soft limit drops; the hard one stays, so an ordinary process may raise it back
    // afterwards.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto names = m_folder.Names();
    std::string reason;
    const bool written = WriteBmpFile(m_existing, 64, 64, m_pixels.data(), &reason);
    // The limit holds for the whole process, so it is lifted before the checks and before later
    // tests write files.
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
    // The folder can still be listed and entered, but no entry in it can be created or renamed;
    // existing.bmp itself stays writable.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(WriteBmpFile(folder / "existing.bmp", 64, 64, m_pixels.data()));
    // Deleting what the folder holds needs write permission on it, so it is given back.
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
    // A file newly created under the common umask 022 would have 0644, so 0640 shows that the old
    // mode was carried over.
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
    // A relative target counts from the link's own folder, not from the working directory.
    std::filesystem::create_symlink("real/picture.bmp", link);
    const Bytes pixels = AlignedPicture(4, 2);
    ASSERT_TRUE(WriteBmpFile(link, 4, 2, pixels.data()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target).size(), 54u + 24u);
}

}  // namespace
