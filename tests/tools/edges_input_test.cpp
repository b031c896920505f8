// contoura-edges on inputs a hostile user picks, in both builds: a standard input that never
// ends is refused at the decoder's file limit; an input that cannot be read is refused with the
// system's reason for it; and whatever a decoder library says reaches standard error only on a
// line that names the tool and the file, its harmless warnings not at all.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/picture_writer.h"
#include "tests/support/srgb_profile_png.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

// Long enough for 1 GB to pass through a pipe under Wine on a busy machine.
constexpr int kEndlessInputTimeoutMs = 240000;

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

ArgbPicture Stripes(int width, int height) {
    ArgbPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.Set(x, y, x / 3 % 2 ? 0xFFE0A040 : 0xFF2050C0 + std::uint32_t(y));
        }
    }
    return picture;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(EdgesStandardInput, ThatNeverEndsIsRefusedAtTheFileLimit) {
    TemporaryFolder folder;
    const std::filesystem::path output = folder / "out.bmp";
    const ChildProcessResult run =
        RunChildProcess(CONTOURA_EDGES_TOOL, {"-", Utf8(output)}, {}, kEndlessInputTimeoutMs,
                        ChildInput::kEndlessZeros);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.finished) << "the tool did not stop reading an endless standard input";
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError,
              "contoura-edges: cannot read standard input: it is larger than any picture the "
              "decoder takes (1024 MB)\n");
    EXPECT_FALSE(std::filesystem::exists(output));
}

// An input the system will not read: the line says what the system says, for the file named.
struct UnreadableCase {
    const char* name;
    // Makes the input in the folder and returns its path.
    std::filesystem::path (*make)(const std::filesystem::path& folder);
    const char* linuxReason;    // null where the case cannot be made
    const char* windowsReason;  // the start of it; null where the case cannot be made
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

class EdgesUnreadableInput : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(EdgesUnreadableInput, IsRefusedWithTheSystemsReason) {
    const UnreadableCase& c = GetParam();
#ifdef _WIN32
    const char* reason = c.windowsReason;
#else
    const char* reason = c.linuxReason;
    if (std::string(c.name) == "Unreadable" && geteuid() == 0) {
        GTEST_SKIP() << "run as root, which reads every file whatever its permissions";
    }
#endif
    if (reason == nullptr) {
        GTEST_SKIP() << "this system has no such file";
    }
    TemporaryFolder folder;
    const std::filesystem::path input = c.make(folder.Path());
    const std::filesystem::path output = folder / "out.bmp";
    const ChildProcessResult run =
        RunChildProcess(CONTOURA_EDGES_TOOL, {Utf8(input), Utf8(output)});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2);
    const std::string start = "contoura-edges: cannot read " + Utf8(input) + ": " + reason;
    EXPECT_TRUE(run.standardError.starts_with(start)) << run.standardError;
    EXPECT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
    EXPECT_FALSE(std::filesystem::exists(output));
}

std::filesystem::path MakeFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder / "folder.png");
    return folder / "folder.png";
}

std::filesystem::path MakeNothing(const std::filesystem::path& folder) {
    return folder / "missing.png";
}

std::filesystem::path MakeUnreadable(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "secret.png";
    EXPECT_TRUE(WritePictureFile(Stripes(4, 4), path, "png"));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    return path;
}

std::filesystem::path MakeLinkLoop(const std::filesystem::path& folder) {
    std::filesystem::create_symlink("loop_b.png", folder / "loop_a.png");
    std::filesystem::create_symlink("loop_a.png", folder / "loop_b.png");
    return folder / "loop_a.png";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdgesUnreadableInput,
    ::testing::Values(UnreadableCase{"Folder", MakeFolder, "Is a directory\n",
                                     "it is a folder, not a picture file\n"},
                      UnreadableCase{"Missing", MakeNothing, "No such file or directory\n",
                                     "the file cannot be opened: "},
                      UnreadableCase{"Unreadable", MakeUnreadable, "Permission denied\n", nullptr},
                      UnreadableCase{"LinkLoop", MakeLinkLoop,
                                     "Too many levels of symbolic links\n", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdgesDecoderLines, AHarmlessLibraryWarningIsNotShown) {
    TemporaryFolder folder;
    const std::filesystem::path input = folder / "profiled.png";
    ASSERT_TRUE(WritePictureFile(Stripes(9, 6), input, "png"));
    Bytes png = ReadFileBytes(input);
    ASSERT_TRUE(InsertIccProfile(png, KnownIncorrectSrgbProfile()));
    WriteFileBytes(input, png);
    const ChildProcessResult run =
        RunChildProcess(CONTOURA_EDGES_TOOL, {Utf8(input), Utf8(folder / "out.bmp")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_TRUE(std::filesystem::exists(folder / "out.bmp"));
}

TEST(EdgesDecoderLines, AWarningThatMattersNamesTheToolAndTheFile) {
    TemporaryFolder folder;
    const std::filesystem::path input = folder / "checksum.png";
    ASSERT_TRUE(WritePictureFile(Stripes(9, 6), input, "png"));
    Bytes png = ReadFileBytes(input);
    const std::string comment = "Comment";
    Bytes text(comment.begin(), comment.end());
    text.insert(text.end(), {0, 'h', 'i'});
    ASSERT_TRUE(InsertPngChunk(png, "tEXt", text, /*rightChecksum=*/false));
    WriteFileBytes(input, png);
    const ChildProcessResult run =
        RunChildProcess(CONTOURA_EDGES_TOOL, {Utf8(input), Utf8(folder / "out.bmp")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(std::filesystem::exists(folder / "out.bmp"));
#ifdef _WIN32
    // WIC skips a damaged text chunk without a word.
    EXPECT_EQ(run.standardError, "");
#else
    EXPECT_EQ(run.standardError,
              "contoura-edges: " + Utf8(input) + ": libpng warning: tEXt: CRC error\n");
#endif
}

TEST(EdgesDecoderLines, EachLineAboutADamagedFileNamesTheToolAndTheFile) {
    TemporaryFolder folder;
    const std::filesystem::path whole = folder / "whole.png";
    ASSERT_TRUE(WritePictureFile(Stripes(64, 48), whole, "png"));
    const Bytes bytes = ReadFileBytes(whole);
    const std::filesystem::path input = folder / "cut.png";
    WriteFileBytes(input, Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2));
    const ChildProcessResult run =
        RunChildProcess(CONTOURA_EDGES_TOOL, {Utf8(input), Utf8(folder / "out.bmp")});
    ASSERT_TRUE(run.finished);
    const std::vector<std::string> lines = Lines(run.standardError);
    if (run.exitCode != 0) {
        EXPECT_FALSE(lines.empty()) << "refused without a word";
    }
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("contoura-edges: ")) << line;
        EXPECT_NE(line.find(Utf8(input)), std::string::npos) << line;
    }
}

}  // namespace
