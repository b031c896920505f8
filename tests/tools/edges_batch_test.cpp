// contoura-edges on several pictures with -o DIR: every picture that decodes becomes its edge
// image under its own name, in either format, whatever the number of workers; a picture that
// fails is named with its reason while the others are written, and the status is then 2.
// Also the standard streams, so that the tool fits in a pipe.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/tools/edges_tool_support.h"

namespace {

struct Picture {
    const char* name;
    int width;
    int height;
};

// Sizes on both sides of the filter's bands of rows, widths with and without row padding.
const Picture kPictures[] = {{"wide.png", 37, 21}, {"tall.jpg", 20, 101},  {"tiny.png", 1, 1},
                             {"line.png", 9, 2},   {"square.jpg", 64, 64}, {"odd.png", 33, 65}};

std::vector<std::string> WritePictures(const TemporaryFolder& folder) {
    std::vector<std::string> paths;
    int seed = 0;
    for (const Picture& picture : kPictures) {
        WriteFixture(folder / picture.name, picture.width, picture.height, ++seed);
        paths.push_back((folder / picture.name).string());
    }
    return paths;
}

std::string Stem(const char* name) {
    return std::filesystem::path(name).stem().string();
}

std::set<std::string> NamesIn(const std::filesystem::path& path) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class EdgesBatchTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EdgesBatchTest, WritesEveryGoodPictureAndNamesTheBadOnes) {
    const std::string format = GetParam();
    TemporaryFolder folder;
    std::vector<std::string> inputs = WritePictures(folder);
    WriteFileBytes(folder / "broken.jpg", Bytes{0xFF, 0xD8, 0xFF, 'n', 'o', 't'});
    inputs.insert(inputs.begin() + 2, (folder / "broken.jpg").string());
    inputs.push_back((folder / "missing.png").string());
    std::filesystem::create_directory(folder / "out");
    // An old file of the same name is replaced.
    WriteFileBytes(folder / "out" / ("wide." + format), Bytes{'o', 'l', 'd'});

    std::vector<std::string> arguments = {"-o", (folder / "out").string(), "--format", format, "-j",
                                          "3"};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const ToolRun run = RunTool(folder, arguments);

    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find("cannot read " + (folder / "broken.jpg").string() + ": "),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("cannot read " + (folder / "missing.png").string() + ": "),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("\n8 pictures, 2 failed\n"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find('\r'), std::string::npos) << "no progress line off a terminal";
    std::set<std::string> expectedNames;
    for (const Picture& picture : kPictures) {
        expectedNames.insert(Stem(picture.name) + "." + format);
        const auto output = folder / "out" / (Stem(picture.name) + "." + format);
        const Bytes expected = ExpectedEdges(folder / picture.name, false);
        if (format == "bmp") {
            EXPECT_EQ(BmpPixels(output, picture.width, picture.height), expected) << picture.name;
        } else {
            EXPECT_EQ(DecodedPixels(output, picture.width, picture.height), expected)
                << picture.name;
        }
    }
    EXPECT_EQ(NamesIn(folder / "out"), expectedNames);
}

INSTANTIATE_TEST_SUITE_P(Formats, EdgesBatchTest, ::testing::Values("bmp", "png"));

// The bytes of every file in the folder.
std::map<std::string, Bytes> Contents(const std::filesystem::path& path) {
    std::map<std::string, Bytes> contents;
    for (const std::string& name : NamesIn(path)) {
        contents[name] = ReadFileBytes(path / name);
    }
    return contents;
}

class EdgesWorkersTest : public ::testing::TestWithParam<bool> {};

TEST_P(EdgesWorkersTest, OneWorkerAndFourWriteTheSameBytes) {
    const bool cartoon = GetParam();
    TemporaryFolder folder;
    const std::vector<std::string> inputs = WritePictures(folder);
    std::map<std::string, std::map<std::string, Bytes>> outputs;
    for (const char* jobs : {"1", "4"}) {
        for (const char* format : {"bmp", "png"}) {
            const std::string out = std::string("out-") + jobs + "-" + format;
            std::filesystem::create_directory(folder / out);
            std::vector<std::string> arguments = {"-j",   jobs, "--format",
                                                  format, "-o", (folder / out).string()};
            if (cartoon) {
                arguments.push_back("--cartoon");
            }
            arguments.insert(arguments.end(), inputs.begin(), inputs.end());
            const ToolRun run = RunTool(folder, arguments);
            ASSERT_EQ(run.exitStatus, 0) << run.errors;
            EXPECT_EQ(run.errors, "6 pictures, 0 failed\n");
            outputs[out] = Contents(folder / out);
            EXPECT_EQ(outputs[out].size(), std::size(kPictures));
        }
    }
    EXPECT_EQ(outputs["out-1-bmp"], outputs["out-4-bmp"]);
    EXPECT_EQ(outputs["out-1-png"], outputs["out-4-png"]);
    const Picture& tall = kPictures[1];
    EXPECT_EQ(BmpPixelsOf(outputs["out-4-bmp"]["tall.bmp"], tall.width, tall.height),
              ExpectedEdges(folder / tall.name, cartoon));
}

INSTANTIATE_TEST_SUITE_P(Cartoon, EdgesWorkersTest, ::testing::Bool());

// IN or OUT given as "-": standard input or output, in BMP unless --format png says otherwise.
struct StreamCase {
    const char* name;
    bool fromStandardInput;
    bool toStandardOutput;
    const char* format;  // --format, or "" for none
};

void PrintTo(const StreamCase& stream, std::ostream* out) {
    *out << stream.name;
}

class EdgesStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(EdgesStreamTest, ReadsAndWritesTheStandardStreams) {
    const StreamCase& stream = GetParam();
    TemporaryFolder folder;
    const int width = 23, height = 40;
    WriteFixture(folder / "in.jpg", width, height, 5);
    std::vector<std::string> arguments;
    if (*stream.format != '\0') {
        arguments = {"--format", stream.format};
    }
    arguments.push_back(stream.fromStandardInput ? "-" : (folder / "in.jpg").string());
    arguments.push_back(stream.toStandardOutput ? "-" : (folder / "out.bmp").string());
    const ToolRun run = RunTool(
        folder, arguments, stream.fromStandardInput ? folder / "in.jpg" : std::filesystem::path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    const Bytes expected = ExpectedEdges(folder / "in.jpg", false);
    const Bytes written = stream.toStandardOutput ? Bytes(run.output.begin(), run.output.end())
                                                  : ReadFileBytes(folder / "out.bmp");
    if (std::string(stream.format) == "png") {
        WriteFileBytes(folder / "written.png", written);
        EXPECT_EQ(DecodedPixels(folder / "written.png", width, height), expected);
    } else {
        EXPECT_EQ(BmpPixelsOf(written, width, height), expected);
    }
    if (!stream.toStandardOutput) {
        EXPECT_EQ(run.output, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Pipes, EdgesStreamTest,
                         ::testing::Values(StreamCase{"InFromStandardInput", true, false, ""},
                                           StreamCase{"OutToStandardOutput", false, true, ""},
                                           StreamCase{"PngToStandardOutput", false, true, "png"},
                                           StreamCase{"BothStreams", true, true, ""},
                                           StreamCase{"BothStreamsPng", true, true, "png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EdgesStreamTest, StandardInputThatIsNoPictureFailsWith2) {
    TemporaryFolder folder;
    WriteFileBytes(folder / "text", Bytes{'h', 'i'});
    const ToolRun run = RunTool(folder, {"-", "-"}, folder / "text");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find("cannot read standard input: "), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "");
}

}  // namespace

namespace {

// With --gpu the pictures take turns on one GL context: each still gets its edge image.
TEST(EdgesGpuBatchTest, WritesEveryPictureOneAtATime) {
    TemporaryFolder folder;
    WriteFixture(folder / "one.png", 9, 7);
    WriteFixture(folder / "two.jpg", 20, 33, 4);
    std::filesystem::create_directory(folder / "out");
    const ToolRun run =
        RunTool(folder, {"--gpu", "-o", (folder / "out").string(), (folder / "one.png").string(),
                         (folder / "two.jpg").string()});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "2 pictures, 0 failed\n");
    EXPECT_EQ(BmpPixels(folder / "out" / "one.bmp", 9, 7).size(), std::size_t{9 * 7 * 3});
    EXPECT_EQ(BmpPixels(folder / "out" / "two.bmp", 20, 33).size(), std::size_t{20 * 33 * 3});
}

}  // namespace
