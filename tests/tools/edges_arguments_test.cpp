// contoura-edges's command line: --help and --version, the forms of the options that take a
// value, and every usage error or refused plan, each ending with exit status 2, a message
// that names the problem and nothing written.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/tools/edges_tool_support.h"
#include "tests/tools/folder_arguments.h"

namespace {

// A folder with two pictures (a.png, and b/a.jpg of the same stem), a text file, an empty
// folder out/ for -o, and a picture out/self.png that -o out would replace.
void MakeFiles(const TemporaryFolder& folder) {
    WriteFixture(folder / "a.png", 6, 5);
    std::filesystem::create_directory(folder / "b");
    // Shares the stem of a.png, so in one output folder both would become a.bmp, or a.png with
    // --format png. The cases with two inputs depend on this clash.
    WriteFixture(folder / "b" / "a.jpg", 6, 5);
    // Three known bytes that the refusal test compares after the run, to show that a file already
    // there was left alone.
    WriteFileBytes(folder / "text.bmp", Bytes{'o', 'l', 'd'});
    std::filesystem::create_directory(folder / "out");
}

// Lists files and folders at all depths by their path relative to the folder, so two calls compare
// equal unless something was added, removed or renamed. A change of contents does not show here.
std::set<std::string> AllNames(const TemporaryFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        names.insert(std::filesystem::relative(entry.path(), folder.Path()).string());
    }
    return names;
}

TEST(EdgesArgumentsTest, VersionPrintsTheVersionAndSucceeds) {
    TemporaryFolder folder;
    const ToolRun run = RunTool(folder, {"--version"});
    EXPECT_EQ(run.exitStatus, 0);
    const std::string prefix = "contoura-edges ";
    // Must stop the test on failure: with the prefix and the newline both present, the length
    // computed below cannot wrap around.
    ASSERT_TRUE(run.output.starts_with(prefix) && run.output.ends_with("\n")) << run.output;
    // Cuts off the prefix and the final newline: "contoura-edges 1.2\n" has 19 characters, the
    // prefix 15, which leaves 19 - 15 - 1 = 3 for "1.2".
    const std::string version =
        run.output.substr(prefix.size(), run.output.size() - prefix.size() - 1);
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

TEST(EdgesArgumentsTest, HelpTellsTheBatchFormAndHowTheGpuRuns) {
    TemporaryFolder folder;
    const ToolRun run = RunTool(folder, {"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    // Only these fragments are looked for, so the help can be reworded around them; changing one
    // of them needs a change here too.
    for (const char* part : {"-o DIR", "-j N", "--memory SIZE", "--strict", "--format",
                             "standard input", "standard output", "-j cannot be above 1"}) {
        EXPECT_NE(run.output.find(part), std::string::npos) << part;
    }
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;
    // A part of the error text that is enough to tell this refusal from others; the test searches
    // for it and does not compare the whole output.
    const char* message;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its
// messages, instead of the raw bytes of the struct.
void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

class EdgesRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EdgesRefusalTest, ExitsWith2AndWritesNothing) {
    TemporaryFolder folder;
    MakeFiles(folder);
    // Added here and not in MakeFiles, because the option form test expects out/ to hold nothing
    // but the tool's own file.
    WriteFixture(folder / "out" / "self.png", 4, 4);
    // Taken after the last fixture is written and before the tool runs, so that any difference
    // later comes from the run.
    const auto before = AllNames(folder);
    const Bytes text = ReadFileBytes(folder / "text.bmp");

    const ToolRun run = RunTool(folder, InFolder(folder, GetParam().arguments));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(AllNames(folder), before);
    // The names alone would not show an overwritten file. Several cases give text.bmp in the place
    // of the output, so its bytes must also be the same.
    EXPECT_EQ(ReadFileBytes(folder / "text.bmp"), text);
}

// Each case keeps the rest of its command line usable, so that the named problem is the one
// reported. In MemoryBeyond64Bits, 99999999999G is about 10 to the power 20 bytes, while 64 bits
// end near 1.8 times 10 to the power 19. The names become test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgesRefusalTest,
    ::testing::Values(
        RefusalCase{"OutputFolderWithoutValue", {"@a.png", "-o"}, "-o needs a value"},
        RefusalCase{"JobsWithoutValue", {"-o", "@out", "@a.png", "-j"}, "-j needs a value"},
        RefusalCase{"JobsZero", {"-j", "0", "-o", "@out", "@a.png"}, "-j takes a number"},
        RefusalCase{"JobsNegative", {"--jobs=-3", "-o", "@out", "@a.png"}, "-j takes a number"},
        RefusalCase{"JobsNotANumber", {"-jmany", "-o", "@out", "@a.png"}, "-j takes a number"},
        RefusalCase{
            "JobsTrailingGarbage", {"-j", "4x", "-o", "@out", "@a.png"}, "-j takes a number"},
        RefusalCase{
            "MemoryWithoutValue", {"-o", "@out", "@a.png", "--memory"}, "--memory needs a value"},
        RefusalCase{
            "MemoryZero", {"--memory", "0", "-o", "@out", "@a.png"}, "--memory takes a size"},
        RefusalCase{
            "MemoryUnknownUnit", {"--memory=2X", "-o", "@out", "@a.png"}, "--memory takes a size"},
        RefusalCase{"MemoryNotANumber",
                    {"--memory", "lots", "-o", "@out", "@a.png"},
                    "--memory takes a size"},
        RefusalCase{"MemoryBeyond64Bits",
                    {"--memory", "99999999999G", "-o", "@out", "@a.png"},
                    "--memory takes a size"},
        RefusalCase{"UnknownFormat",
                    {"--format", "gif", "@a.png", "@text.bmp"},
                    "--format takes bmp or png, not 'gif'"},
        RefusalCase{"EmptyFormat", {"--format=", "@a.png", "@text.bmp"}, "--format takes bmp"},
        RefusalCase{"GpuWithSeveralJobs",
                    {"--gpu", "-j", "2", "-o", "@out", "@a.png"},
                    "--gpu takes the pictures one at a time"},
        RefusalCase{
            "UnknownLongOption", {"--jobsx=2", "@a.png", "@text.bmp"}, "unknown option --jobsx=2"},
        RefusalCase{"OutputFolderMissing", {"-o", "@missing", "@a.png"}, "no such folder"},
        RefusalCase{"OutputFolderIsAFile", {"-o", "@text.bmp", "@a.png"}, "no such folder"},
        RefusalCase{"OutputFolderIsStandardOutput", {"-o", "-", "@a.png"}, "no such folder"},
        RefusalCase{"OutputFolderWithoutPictures", {"-o", "@out"}, "needs at least one picture"},
        RefusalCase{"StandardInputIntoAFolder",
                    {"-o", "@out", "@a.png", "-"},
                    "standard input (-) has no name"},
        RefusalCase{
            "TwoInputsOneOutput", {"-o", "@out", "@a.png", "@b/a.jpg"}, "would both be written to"},
        RefusalCase{
            "OneInputTwice", {"-o", "@out", "@a.png", "@a.png"}, "would both be written to"},
        RefusalCase{"TwoInputsOnePngOutput",
                    {"--format=png", "-o", "@out", "@a.png", "@b/a.jpg"},
                    "out/a.png"},
        RefusalCase{"InputWithoutAName", {"-o", "@out", "@b/.."}, "has no file name"},
        RefusalCase{"OutputWouldReplaceItsInput",
                    {"--format", "png", "-o", "@out", "@out/self.png"},
                    "would be replaced by its own edge image"},
        RefusalCase{"ManyFilesWithoutFolder",
                    {"@a.png", "@b/a.jpg", "@text.bmp"},
                    "give several pictures with -o DIR"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way of writing the options with values reaches the same batch.
struct FormCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* written;  // the one file expected in out/
};

void PrintTo(const FormCase& form, std::ostream* out) {
    *out << form.name;
}

class EdgesOptionFormTest : public ::testing::TestWithParam<FormCase> {};

// Runs the tool on a.png and expects exactly one file in out/, with the name the case gives and
// the edges of a.png as its pixels. An option that was misread as a file name, or a stray
// temporary file, would fail the test.
TEST_P(EdgesOptionFormTest, WritesTheEdgeImage) {
    TemporaryFolder folder;
    MakeFiles(folder);
    const ToolRun run = RunTool(folder, InFolder(folder, GetParam().arguments));
    // Stops here on failure, with the tool's own message, as the checks below need an output file
    // to read.
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "out")) {
        names.insert(entry.path().filename().string());
    }
    // Compares the whole set and not just the presence of the file, so that anything extra left in
    // out/ fails too.
    EXPECT_EQ(names, std::set<std::string>{GetParam().written});
    const auto output = folder / "out" / GetParam().written;
    // The 6 by 5 size is the one MakeFiles gave a.png; the two must change together.
    EXPECT_EQ(DecodedPixels(output, 6, 5), ExpectedEdges(folder / "a.png", false));
}

// Without --format the output takes the stem of the input and .bmp, so a.png becomes a.bmp; only
// the two png cases expect a.png. Asking for two or three jobs with a single picture is accepted.
INSTANTIATE_TEST_SUITE_P(
    Forms, EdgesOptionFormTest,
    ::testing::Values(FormCase{"Separate", {"-o", "@out", "-j", "2", "@a.png"}, "a.bmp"},
                      FormCase{"Attached", {"-o@out", "-j2", "@a.png"}, "a.bmp"},
                      FormCase{"LongWithEquals", {"--jobs=3", "-o", "@out", "@a.png"}, "a.bmp"},
                      FormCase{"LongSeparate", {"--jobs", "1", "-o", "@out", "@a.png"}, "a.bmp"},
                      FormCase{"FormatPng", {"--format", "png", "-o", "@out", "@a.png"}, "a.png"},
                      FormCase{
                          "FormatPngWithEquals", {"-o", "@out", "--format=png", "@a.png"}, "a.png"},
                      FormCase{"FileNamesAfterDoubleDash", {"-o", "@out", "--", "@a.png"}, "a.bmp"},
                      FormCase{"SyncToDisk", {"--sync", "-o", "@out", "@a.png"}, "a.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the same test as Forms; the separate prefix keeps the names of the two groups apart. A
// limit of only 1000 bytes must still give the image: a small --memory value is no usage error,
// unlike the zero among the refusals.
INSTANTIATE_TEST_SUITE_P(
    MemoryAndStrictForms, EdgesOptionFormTest,
    ::testing::Values(
        FormCase{"MemoryInMegabytes", {"--memory", "512M", "-o", "@out", "@a.png"}, "a.bmp"},
        FormCase{"MemoryInGigabytesWithEquals", {"--memory=2G", "-o", "@out", "@a.png"}, "a.bmp"},
        FormCase{
            "MemoryInBytesBelowOnePicture", {"--memory", "1000", "-o", "@out", "@a.png"}, "a.bmp"},
        FormCase{"Strict", {"--strict", "-o", "@out", "@a.png"}, "a.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the form without -o, one input and one output path. The output is called edges.png but is
// read back with BmpPixels, so the test passes only if --format decides over the file's extension.
TEST(EdgesArgumentsTest, FormatBmpWritesBmpWhatEverOutIsCalled) {
    TemporaryFolder folder;
    WriteFixture(folder / "a.png", 6, 5);
    const ToolRun run = RunTool(
        folder, {"--format", "bmp", (folder / "a.png").string(), (folder / "edges.png").string()});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(BmpPixels(folder / "edges.png", 6, 5), ExpectedEdges(folder / "a.png", false));
}

}  // namespace
