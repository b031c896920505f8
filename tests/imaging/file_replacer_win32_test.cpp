// Replacing files the Windows way: the one rename that puts the new file in place is refused
// where Windows protects the old one, and the old file then stays byte for byte with nothing
// left beside it; a replaced hidden file stays hidden.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "imaging/bmp_writer.h"
#include "platform/win32/windows_api.h"
#include "tests/imaging/bmp_writer_fixture.h"

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct ProtectedTarget {
    const char* name;
    // Protects the existing file; what it returns is held until the write has been tried.
    std::function<Handle(const std::filesystem::path& existing)> protect;
};

void PrintTo(const ProtectedTarget& target, std::ostream* out) {
    *out << target.name;
}

class ReplacingAProtectedFile : public BmpFailureTest,
                                public ::testing::WithParamInterface<ProtectedTarget> {};

TEST_P(ReplacingAProtectedFile, FailsWithAReasonAndLeavesItAsItWas) {
    const auto names = m_folder.Names();
    std::string reason;
    {
        const Handle held = GetParam().protect(m_existing);
        EXPECT_FALSE(WriteBmpFile(m_existing, 64, 64, m_pixels.data(), &reason));
    }
    EXPECT_NE(reason.find("cannot replace"), std::string::npos) << reason;
    ExpectNothingChanged(names);
    SetFileAttributesW(m_existing.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(WriteBmpFile(m_existing, 64, 64, m_pixels.data(), &reason))
        << "once unprotected: " << reason;
}

INSTANTIATE_TEST_SUITE_P(
    Protections, ReplacingAProtectedFile,
    ::testing::Values(
        // As a viewer holds a picture open: reading, sharing reads but not deletion.
        ProtectedTarget{"OpenElsewhereWithoutDeleteSharing",
                        [](const std::filesystem::path& existing) {
                            return Handle(CreateFileW(existing.c_str(), GENERIC_READ,
                                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                      FILE_ATTRIBUTE_NORMAL, nullptr));
                        }},
        ProtectedTarget{"ReadOnly",
                        [](const std::filesystem::path& existing) {
                            SetFileAttributesW(existing.c_str(), FILE_ATTRIBUTE_READONLY);
                            return Handle(nullptr);
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsReplaceTest, AReplacedHiddenFileStaysHidden) {
    TemporaryFolder folder;
    const auto path = folder / "picture.bmp";
    ASSERT_TRUE(WriteFileBytes(path, {'o', 'l', 'd'}));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    const Bytes pixels = AlignedPicture(4, 2);
    ASSERT_TRUE(WriteBmpFile(path, 4, 2, pixels.data()));
    EXPECT_EQ(ReadFileBytes(path).size(), 54u + 24u);
    EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"picture.bmp"});
}

}  // namespace
