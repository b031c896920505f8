// Where contoura-edges may write, checked before it decodes anything: an output that is its own
// input under any name, an empty name, a link loop, a folder that is missing, is a file or takes
// no files are refused with exit status 2 and a message naming the tool and the file, and every
// file, folder and link is left as it was. Outputs whose names fill what a folder takes are
// written; a link to a file is written through. One source for both builds.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/picture_writer.h"
#include "tests/tools/folder_arguments.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kWidth = 9;
constexpr int kHeight = 7;

bool IsRoot() {
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}

ArgbPicture Picture() {
    ArgbPicture picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            picture.Set(x, y, 0xFF000000u | std::uint32_t(x * 28) << 16 | std::uint32_t(y * 36));
        }
    }
    return picture;
}

// Every entry under path with what it holds: a file's bytes, a link's target, "folder". Links
// are not followed: some of them go round in loops.
void AddContents(const std::filesystem::path& path, const std::string& prefix,
                 std::map<std::string, std::string>& contents) {
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        const std::string name = prefix + entry.path().filename().string();
        const std::filesystem::file_status status = std::filesystem::symlink_status(entry.path());
        if (std::filesystem::is_symlink(status)) {
            contents[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        } else if (std::filesystem::is_directory(status)) {
            contents[name] = "folder";
            std::error_code closed;
            if (std::filesystem::directory_iterator(entry.path(), closed) !=
                std::filesystem::directory_iterator()) {
                AddContents(entry.path(), name + "/", contents);
            }
        } else {
            const Bytes bytes = ReadFileBytes(entry.path());
            contents[name] = std::string(bytes.begin(), bytes.end());
        }
    }
}

std::map<std::string, std::string> Contents(const TemporaryFolder& folder) {
    std::map<std::string, std::string> contents;
    AddContents(folder.Path(), "", contents);
    return contents;
}

void ExpectEveryLineNamesTheTool(const std::string& errors) {
    std::size_t start = 0;
    while (start < errors.size()) {
        const std::size_t end = errors.find('\n', start);
        const std::string line = errors.substr(start, end - start);
        EXPECT_TRUE(line.starts_with("contoura-edges: ")) << line;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

struct PlaceCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
    bool needsSymlinks = false;      // not made under Windows
    bool needsClosedFolder = false;  // closed/, which takes no files from anyone but root
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class EdgesOutputPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// text.png is not a picture: a case that reached the decoder would say "cannot read".
TEST_P(EdgesOutputPlaceTest, IsRefusedBeforeDecodingAndEverythingStays) {
    const PlaceCase& c = GetParam();
#ifdef _WIN32
    if (c.needsSymlinks || c.needsClosedFolder) {
        GTEST_SKIP() << "symbolic links and folder permissions are POSIX cases";
    }
#endif
    if (c.needsClosedFolder && IsRoot()) {
        GTEST_SKIP() << "the superuser may create files in any folder";
    }
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    ASSERT_TRUE(WritePictureFile(Picture(), folder / "picture.png", "png"));
    ASSERT_TRUE(WriteFileBytes(folder / "text.png", Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'}));
    ASSERT_TRUE(WriteFileBytes(folder / "file.txt", Bytes{'o', 'l', 'd'}));
    std::filesystem::create_directory(folder / "folder.bmp");
    std::filesystem::create_hard_link(folder / "picture.png", folder / "same.png");
    if (c.needsSymlinks) {
        std::filesystem::create_symlink("picture.png", folder / "alias.png");
        std::filesystem::create_symlink("loop.bmp", folder / "loop.bmp");
        std::filesystem::create_symlink("pong.bmp", folder / "ping.bmp");
        std::filesystem::create_symlink("ping.bmp", folder / "pong.bmp");
    }
    if (c.needsClosedFolder) {
        std::filesystem::create_directory(folder / "closed");
        std::filesystem::permissions(folder / "closed", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    }
    const auto before = Contents(folder);

    const ChildProcessResult run =
        RunChildProcess(CONTOURA_EDGES_TOOL, InFolder(folder, c.arguments));
    if (c.needsClosedFolder) {
        std::filesystem::permissions(folder / "closed", std::filesystem::perms::owner_all);
    }
    ASSERT_TRUE(run.started) << CONTOURA_EDGES_TOOL;
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("cannot read"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find(" : "), std::string::npos) << run.standardError;
    ExpectEveryLineNamesTheTool(run.standardError);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(Contents(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdgesOutputPlaceTest,
    ::testing::Values(
        PlaceCase{"OutIsIn", {"@picture.png", "@picture.png"}, "would be replaced by its own"},
        PlaceCase{"OutIsInSpelledOtherwise",
                  {"@picture.png", "@folder.bmp/../picture.png"},
                  "picture.png would be replaced by its own edge image"},
        PlaceCase{"OutIsAHardLinkToIn",
                  {"--format", "bmp", "@picture.png", "@same.png"},
                  "picture.png would be replaced by its own edge image"},
        PlaceCase{"OutIsASymbolicLinkToIn",
                  {"@picture.png", "@alias.png"},
                  "picture.png would be replaced by its own edge image",
                  true},
        PlaceCase{"OutIsEmpty", {"@picture.png", ""}, "contoura-edges: the output name is empty"},
        PlaceCase{"OutLinksToItself",
                  {"@picture.png", "@loop.bmp"},
                  "cannot write " /* the name, then the system's words */,
                  true},
        PlaceCase{"OutIsALoopOfTwoLinks",
                  {"@picture.png", "@ping.bmp"},
                  "ping.bmp: Too many levels of symbolic links",
                  true},
        PlaceCase{"OutsFolderIsMissing", {"@text.png", "@missing/out.bmp"}, "cannot write "},
        PlaceCase{
            "OutsFolderIsAFile", {"@text.png", "@file.txt/out.bmp"}, "file.txt is not a folder"},
        PlaceCase{"OutIsAFolder", {"@text.png", "@folder.bmp"}, "folder.bmp: it is a folder"},
        PlaceCase{"OutsFolderTakesNoFiles",
                  {"@text.png", "@closed/out.bmp"},
                  "cannot create files in ",
                  false,
                  true},
        PlaceCase{"BatchFolderIsEmpty",
                  {"-o", "", "@text.png"},
                  "the output folder's name (-o) is empty"},
        PlaceCase{"BatchFolderIsUnderAFile",
                  {"-o", "@file.txt/out", "@text.png"},
                  "file.txt/out: no such folder"},
        PlaceCase{"BatchFolderTakesNoFiles",
                  {"-o", "@closed", "@text.png"},
                  "cannot create files in ",
                  false,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32

// The messages the system gives, where they name the case exactly.
TEST(EdgesOutputPlaceTest, SaysWhatTheSystemSays) {
    TemporaryFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "text.png", Bytes{'x'}));
    std::filesystem::create_symlink("loop.bmp", folder / "loop.bmp");
    const std::string loop = (folder / "loop.bmp").string();
    ChildProcessResult run =
        RunChildProcess(CONTOURA_EDGES_TOOL, {(folder / "text.png").string(), loop});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError,
              "contoura-edges: cannot write " + loop + ": Too many levels of symbolic links\n");
    const std::string missing = (folder / "missing").string();
    run = RunChildProcess(CONTOURA_EDGES_TOOL,
                          {(folder / "text.png").string(), missing + "/out.bmp"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, "contoura-edges: cannot write " + missing +
                                     "/out.bmp: there is no folder " + missing +
                                     " (No such file or directory)\n");
}

// Names of up to 255 bytes, the most a Linux file system takes, in both modes; one byte more
// is refused with the system's reason before anything is read.
class EdgesLongNameTest : public ::testing::TestWithParam<int> {};

TEST_P(EdgesLongNameTest, IsWrittenWhereverTheNameFits) {
    const int length = GetParam();
    TemporaryFolder folder;
    ASSERT_TRUE(WritePictureFile(Picture(), folder / "picture.png", "png"));
    const std::string name = std::string(std::size_t(length) - 4, 'n') + ".bmp";
    const ChildProcessResult single = RunChildProcess(
        CONTOURA_EDGES_TOOL, {(folder / "picture.png").string(), (folder / name).string()});
    std::filesystem::create_directory(folder / "out");
    // Its name at most 255 bytes, the output's one more for 256.
    const std::string input =
        std::string(std::size_t(length) - 4, 'n') + (length > 255 ? ".p" : ".png");
    std::filesystem::copy_file(folder / "picture.png", folder / input);
    const ChildProcessResult batch = RunChildProcess(
        CONTOURA_EDGES_TOOL, {"-o", (folder / "out").string(), (folder / input).string()});
    if (length > 255) {
        EXPECT_EQ(single.exitCode, 2);
        EXPECT_NE(single.standardError.find("File name too long"), std::string::npos)
            << single.standardError;
        EXPECT_EQ(batch.exitCode, 2);
        EXPECT_NE(batch.standardError.find("File name too long"), std::string::npos)
            << batch.standardError;
        EXPECT_TRUE(std::filesystem::is_empty(folder / "out"));
        return;
    }
    EXPECT_EQ(single.exitCode, 0) << single.standardError;
    EXPECT_EQ(single.standardError, "");
    const std::uintmax_t bmpBytes = 54 + std::uintmax_t(kWidth * 3 + 1) / 4 * 4 * kHeight;
    EXPECT_EQ(std::filesystem::file_size(folder / name), bmpBytes);
    EXPECT_EQ(batch.exitCode, 0) << batch.standardError;
    EXPECT_EQ(std::filesystem::file_size(folder / "out" / name), bmpBytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "out"),
                            std::filesystem::directory_iterator()),
              1);
}

INSTANTIATE_TEST_SUITE_P(Bytes, EdgesLongNameTest, ::testing::Values(242, 249, 255, 256),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

// As cp does: the file a link leads to is replaced, and the link stays.
TEST(EdgesOutputLinkTest, WritesThroughALinkToAFile) {
    TemporaryFolder folder;
    ASSERT_TRUE(WritePictureFile(Picture(), folder / "picture.png", "png"));
    std::filesystem::create_directory(folder / "real");
    ASSERT_TRUE(WriteFileBytes(folder / "real" / "edges.bmp", Bytes{'o', 'l', 'd'}));
    std::filesystem::create_symlink("real/edges.bmp", folder / "link.bmp");
    const ChildProcessResult run = RunChildProcess(
        CONTOURA_EDGES_TOOL, {(folder / "picture.png").string(), (folder / "link.bmp").string()});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(std::filesystem::read_symlink(folder / "link.bmp"), "real/edges.bmp");
    EXPECT_EQ(std::filesystem::file_size(folder / "real" / "edges.bmp"),
              54 + std::uintmax_t(kWidth * 3 + 1) / 4 * 4 * kHeight);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "real"),
                            std::filesystem::directory_iterator()),
              1);
}

// In a batch a loop in the place of one output fails that picture alone, with the system's
// reason; the others are written and the loop stays.
TEST(EdgesOutputLinkTest, ALoopInABatchFailsItsPictureAlone) {
    TemporaryFolder folder;
    ASSERT_TRUE(WritePictureFile(Picture(), folder / "a.png", "png"));
    ASSERT_TRUE(WritePictureFile(Picture(), folder / "b.png", "png"));
    std::filesystem::create_directory(folder / "out");
    std::filesystem::create_symlink("a.bmp", folder / "out" / "a.bmp");
    const ChildProcessResult run = RunChildProcess(
        CONTOURA_EDGES_TOOL, {"-o", (folder / "out").string(), (folder / "a.png").string(),
                              (folder / "b.png").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.standardError.find("contoura-edges: cannot write " +
                                     (folder / "out" / "a.bmp").string() +
                                     ": Too many levels of symbolic links\n"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(std::filesystem::read_symlink(folder / "out" / "a.bmp"), "a.bmp");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out" / "b.bmp"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "out"),
                            std::filesystem::directory_iterator()),
              2);
}

#endif

}  // namespace
