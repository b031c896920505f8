// The files of a drop as the system hands them to WM_DROPFILES: a DROPFILES block, as a file
// manager fills it, read back in drag order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/drop_files.h"
#include "tests/platform_win32/drop_block.h"

namespace {

namespace fs = std::filesystem;

// Builds drop blocks in memory with MakeDrop, has DroppedFilePaths read them, and compares the
// paths and their order. The parameterised test covers UTF-16 names; the plain ones cover a block
// of char names and a null handle.
struct DropCase {
    const char* name;
    std::vector<std::wstring> files;
};

void PrintTo(const DropCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class DroppedFiles : public testing::TestWithParam<DropCase> {};

TEST_P(DroppedFiles, ComeBackAsPathsInDragOrder) {
    HDROP drop = MakeDrop(GetParam().files);
    const std::vector<fs::path> paths = DroppedFilePaths(drop);
    // The test still owns the block after the call and frees it before comparing, so the paths
    // must not depend on its memory.
    GlobalFree(drop);
    std::vector<fs::path> expected(GetParam().files.begin(), GetParam().files.end());
    EXPECT_EQ(paths, expected);
}

// The long name has 3 + 300 + 4 = 307 characters, beyond MAX_PATH's 260, so a fixed buffer of that
// size would cut it.
INSTANTIATE_TEST_SUITE_P(
    Drops, DroppedFiles,
    testing::Values(DropCase{"One", {L"C:\\Pictures\\view.bmp"}},
                    DropCase{"SeveralInDragOrder",
                             {L"C:\\z\\last.png", L"C:\\a\\first.jpg", L"D:\\m\\middle.bmp"}},
                    DropCase{"SpacesAndNonAscii",
                             {L"C:\\Neue Bilder\\Ansicht \u00FC.png",
                              L"C:\\\u56FE\u7247\\\U0001F600 1.bmp"}},
                    DropCase{"LongerThanMaxPath", {L"C:\\" + std::wstring(300, L'a') + L".bmp"}},
                    DropCase{"NetworkShare", {L"\\\\server\\share\\view.bmp"}}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// Strings of char make MakeDrop clear fWide. The names are plain ASCII, so the result does not
// hang on the machine's ANSI code page.
TEST(DroppedFiles, FromAnAnsiDropComeBackAsTheSamePaths) {
    HDROP drop = MakeDrop(std::vector<std::string>{"C:\\Pictures\\view one.bmp", "C:\\b.png"});
    const std::vector<fs::path> paths = DroppedFilePaths(drop);
    GlobalFree(drop);
    EXPECT_EQ(paths, (std::vector<fs::path>{L"C:\\Pictures\\view one.bmp", L"C:\\b.png"}));
}

TEST(DroppedFiles, OfANullDropAreNone) {
    EXPECT_TRUE(DroppedFilePaths(nullptr).empty());
}

}  // namespace
