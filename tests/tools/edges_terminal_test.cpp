// contoura-edges on a terminal: a batch shows its progress on standard error, rewritten in
// place, only when standard error is a terminal; a picture is never written to a terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/srgb_profile_png.h"
#include "tests/tools/edges_tool_support.h"

namespace {

// Compares the exact text the tool shows on a pseudo-terminal, where "\r" starts a rewritten
// progress line and "\r\033[K" clears it, with what it writes when standard error is a file.
// BatchArguments creates two good pictures and one that cannot be decoded and returns the command
// line for them, so both kinds of run get the same batch. A failed picture makes the exit status
// 2, while a decoder's warning or a damaged picture leaves it 0.
std::vector<std::string> BatchArguments(const TemporaryFolder& folder) {
    WriteFixture(folder / "one.png", 12, 9);
    WriteFixture(folder / "two.jpg", 30, 40, 3);
    WriteFileBytes(folder / "bad.png", Bytes{'n', 'o'});
    std::filesystem::create_directory(folder / "out");
    return {"-j",
            "2",
            "-o",
            (folder / "out").string(),
            (folder / "one.png").string(),
            (folder / "bad.png").string(),
            (folder / "two.jpg").string()};
}

TEST(EdgesTerminalTest, ProgressIsShownInPlaceOnATerminal) {
    TemporaryFolder folder;
    // The pictures are written while the arguments are evaluated, so they exist before the tool
    // starts.
    const ToolRun run = RunToolOnTerminal(folder, BatchArguments(folder));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find("\r0/3 done, 0 failed"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("\r3/3 done, 1 failed"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("cannot read " + (folder / "bad.png").string()), std::string::npos)
        << run.errors;
    // The line is cleared before the summary, which ends the output.
    const std::string summary = "\r\033[K3 pictures, 1 failed\r\n";
    // Without this check a shorter text would make the subtraction below wrap around, and substr
    // would throw. The summary ends in "\r\n" because the terminal puts a "\r" before each
    // newline; the run into a file expects a plain "\n".
    ASSERT_GE(run.errors.size(), summary.size());
    EXPECT_EQ(run.errors.substr(run.errors.size() - summary.size()), summary) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "one.bmp"));
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "two.bmp"));
}

TEST(EdgesTerminalTest, WhatADecoderSaysIsALineOfItsOwnBetweenProgressLines) {
    TemporaryFolder folder;
    WriteFixture(folder / "one.png", 12, 9);
    WriteFixture(folder / "warns.png", 12, 9, 5);
    Bytes png = ReadFileBytes(folder / "warns.png");
    // The data is a keyword, a zero byte and the text "x", as a tEXt chunk needs. Only its
    // checksum is wrong, and since the chunk is not needed for the pixels, libpng warns and still
    // decodes the picture.
    ASSERT_TRUE(InsertPngChunk(png, "tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'},
                               /*rightChecksum=*/false));
    WriteFileBytes(folder / "warns.png", png);
    std::filesystem::create_directory(folder / "out");
    const ToolRun run =
        RunToolOnTerminal(folder, {"-j", "1", "-o", (folder / "out").string(),
                                   (folder / "one.png").string(), (folder / "warns.png").string()});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // The progress line is cleared first, and drawn again after the line.
    const std::string line = "\r\033[Kcontoura-edges: " + (folder / "warns.png").string() +
                             ": libpng warning: tEXt: CRC error\r\n";
    const std::size_t at = run.errors.find(line);
    ASSERT_NE(at, std::string::npos) << run.errors;
    // The very next character must begin a new progress line. If the output ended here, compare
    // would see an empty piece and the check would fail.
    EXPECT_EQ(run.errors.compare(at + line.size(), 1, "\r"), 0) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "warns.bmp"));
}

// A JPEG cut short: its line clears the progress line first, and the progress and the summary
// count it apart; the batch still succeeds.
TEST(EdgesTerminalTest, ADamagedPictureIsToldOnALineOfItsOwnAndCountedApart) {
    TemporaryFolder folder;
    WriteFixture(folder / "one.png", 12, 9);
    WriteFixture(folder / "cut.jpg", 64, 64, 5);
    // The half that is kept must still hold the JPEG's headers: the picture has to decode in part
    // to count as damaged and not as failed.
    std::filesystem::resize_file(folder / "cut.jpg",
                                 std::filesystem::file_size(folder / "cut.jpg") / 2);
    std::filesystem::create_directory(folder / "out");
    const ToolRun run =
        RunToolOnTerminal(folder, {"-o", (folder / "out").string(), (folder / "one.png").string(),
                                   (folder / "cut.jpg").string()});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.errors.find("\r\033[Kcontoura-edges: " + (folder / "cut.jpg").string() +
                              ": the picture is damaged: "),
              std::string::npos)
        << run.errors;
    // The damaged count stands before the failed one; the batch of BatchArguments, which has no
    // damaged picture, expects no such part in its lines.
    EXPECT_NE(run.errors.find("\r2/2 done, 1 damaged, 0 failed"), std::string::npos) << run.errors;
    const std::string summary = "\r\033[K2 pictures, 1 damaged, 0 failed\r\n";
    ASSERT_GE(run.errors.size(), summary.size());
    EXPECT_EQ(run.errors.substr(run.errors.size() - summary.size()), summary) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "cut.bmp"));
}

TEST(EdgesTerminalTest, NoProgressWhenStandardErrorIsAFile) {
    TemporaryFolder folder;
    const ToolRun run = RunTool(folder, BatchArguments(folder));
    EXPECT_EQ(run.exitStatus, 2);
    // The failure's line and the summary's, nothing else.
    EXPECT_TRUE(run.errors.starts_with("contoura-edges: cannot read " +
                                       (folder / "bad.png").string() + ": "))
        << run.errors;
    // The leading "\n" is the end of the failure's line. Together with the count of two newlines
    // below, this leaves room for exactly two lines.
    EXPECT_TRUE(run.errors.ends_with("\n3 pictures, 1 failed\n")) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
    EXPECT_EQ(run.errors.find('\r'), std::string::npos);
    EXPECT_EQ(run.errors.find("done"), std::string::npos);
}

TEST(EdgesTerminalTest, NoProgressForASinglePictureOnATerminal) {
    TemporaryFolder folder;
    WriteFixture(folder / "one.png", 12, 9);
    const ToolRun run =
        RunToolOnTerminal(folder, {(folder / "one.png").string(), (folder / "one.bmp").string()});
    EXPECT_EQ(run.exitStatus, 0);
    // Standard output went to a file, so this is everything the terminal received, control
    // characters included.
    EXPECT_EQ(run.errors, "");
}

TEST(EdgesTerminalTest, RefusesToWriteAPictureToATerminal) {
    TemporaryFolder folder;
    WriteFixture(folder / "one.png", 12, 9);
    // OUT is "-" and standard output is the terminal too, so any picture bytes the tool wrote
    // would turn up in errors.
    const ToolRun run =
        RunToolOnTerminal(folder, {(folder / "one.png").string(), "-"}, /*outputOnTerminal=*/true);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find("will not write a picture to a terminal"), std::string::npos)
        << run.errors;
    // "BM" are the first two bytes of a BMP file.
    EXPECT_EQ(run.errors.find("BM"), std::string::npos);
}

}  // namespace
