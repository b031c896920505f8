// contoura-edges end to end: its output is SobelImage of its input, in BMP or PNG, with and
// without the cartoon option; usage errors, unreadable input and unwritable output end with
// exit status 2, a message, and OUT untouched.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "cpu/sobel_filter.h"
#include "imaging/bgr_buffer.h"
#include "imaging/image_file.h"
#include "tests/gpu/edge_shader_model.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/hostile_files.h"
#include "tests/tools/edges_tool_support.h"

namespace {

// Runs the tool on files in a fresh temporary folder and judges it by exit status, messages and
// what the folder holds afterwards. Successful runs on the CPU are compared exactly with
// ExpectedEdges, which filters the same input in this process; runs on the GPU are compared with a
// model of the shader, one step per channel allowed. Failing runs must leave the folder's names
// and the old output unchanged. Hostile files take either path, depending on whether they are
// marked as decodable.
class EdgesOutputTest
    : public ::testing::TestWithParam<std::tuple<std::tuple<int, int>, const char*, bool>> {};

TEST_P(EdgesOutputTest, IsSobelImageOfTheInput) {
    const auto& [size, extension, cartoon] = GetParam();
    const auto [width, height] = size;
    TemporaryFolder folder;
    const auto input = folder / "input.png";
    WriteFixture(input, width, height);
    const auto output = folder / (std::string("edges.") + extension);
    std::vector<std::string> arguments = {input.string(), output.string()};
    if (cartoon) {
        // Here the option comes before the file names; the GPU test puts it after them, so both
        // places are covered.
        arguments.insert(arguments.begin(), "--cartoon");
    }
    const ToolRun run = RunTool(folder, arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    const Bytes expected = ExpectedEdges(input, cartoon);
    // Takes in "PNG" as well, which must select the same format as "png". LoadImageFile decodes
    // these, whereas a BMP is read byte by byte so that its header and padding are checked too.
    if (std::string(extension) != "bmp") {
        std::int32_t outWidth = 0;
        std::int32_t outHeight = 0;
        Bytes pixels;
        ASSERT_TRUE(LoadImageFile(output, outWidth, outHeight, pixels));
        EXPECT_EQ(outWidth, width);
        EXPECT_EQ(outHeight, height);
        EXPECT_EQ(pixels, expected);
    } else {
        EXPECT_EQ(BmpPixels(output, width, height), expected);
    }
    // Shows that no temporary file of the tool is left beside the output. RunTool has already
    // removed its own two.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"input.png", output.filename().string()}));
}

// 4 sizes x 3 extensions x 2 modes make 24 tests. Rows of 8 pixels take 24 bytes and need no
// padding; widths 5, 1 and 37 give 15, 3 and 111 bytes, each padded by one. The picture one pixel
// wide has no neighbours to the left or right.
INSTANTIATE_TEST_SUITE_P(Pictures, EdgesOutputTest,
                         ::testing::Combine(::testing::Values(std::tuple{5, 3}, std::tuple{8, 6},
                                                              std::tuple{1, 4}, std::tuple{37, 21}),
                                            ::testing::Values("bmp", "png", "PNG"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             const auto& size = std::get<0>(info.param);
                             // Gives names such as 5x3_bmp_Edges or 1x4_PNG_Cartoon, as GoogleTest
                             // allows only letters, digits and underscores in them.
                             return std::to_string(std::get<0>(size)) + "x" +
                                    std::to_string(std::get<1>(size)) + "_" +
                                    std::get<1>(info.param) +
                                    (std::get<2>(info.param) ? "_Cartoon" : "_Edges");
                         });

TEST(EdgesToolTest, HelpPrintsUsageAndSucceeds) {
    TemporaryFolder folder;
    const ToolRun run = RunTool(folder, {"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("Usage: contoura-edges IN OUT [--cartoon] [--gpu]"),
              std::string::npos);
}

// A failing run: exit status 2, a message naming the problem, and OUT as it was.
struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;  // file names inside the test's folder
    // Only has to occur somewhere in what the tool prints on standard error.
    const char* message;
};

// GoogleTest calls this to show the parameter in its messages, which then name the case instead of
// dumping bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class EdgesFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(EdgesFailureTest, ExitsWith2AndLeavesOutAsItWas) {
    TemporaryFolder folder;
    WriteFixture(folder / "picture.png", 6, 5);
    WriteFileBytes(folder / "text.png", Bytes{'h', 'e', 'l', 'l', 'o'});
    const Bytes oldOutput = {'o', 'l', 'd'};
    // Present in every case, so that a run naming it as OUT has something to lose; its bytes are
    // compared after the run.
    WriteFileBytes(folder / "out.bmp", oldOutput);
    // Serves as IN in one case and as OUT in another.
    std::filesystem::create_directory(folder / "folder.bmp");
    // The link can be opened, but each write to /dev/full fails for lack of space, so the error
    // comes only once the tool is writing.
    std::filesystem::create_symlink("/dev/full", folder / "full.bmp");
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) {
        // Words starting with a dash are options and pass unchanged; the others become paths in
        // the folder, so "missing/out.bmp" points into a subfolder that does not exist.
        arguments.push_back(argument[0] == '-' ? argument : (folder / argument).string());
    }
    // Taken after all the files are set up, so any difference later is the tool's doing.
    const auto namesBefore = folder.Names();

    const ToolRun run = RunTool(folder, arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
    EXPECT_EQ(ReadFileBytes(folder / "out.bmp"), oldOutput);
    EXPECT_EQ(folder.Names(), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdgesFailureTest,
    ::testing::Values(
        FailureCase{"NoArguments", {}, "IN and OUT are both needed"},
        FailureCase{"OnlyIn", {"picture.png"}, "IN and OUT are both needed"},
        FailureCase{"ThreeFiles", {"picture.png", "out.bmp", "more.bmp"}, "too many file names"},
        FailureCase{"UnknownOption", {"--fast", "picture.png", "out.bmp"}, "unknown option --fast"},
        FailureCase{"MissingIn", {"missing.png", "out.bmp"}, "cannot read"},
        FailureCase{"InNotAPicture", {"text.png", "out.bmp"}, "cannot read"},
        FailureCase{"InIsAFolder", {"folder.bmp", "out.bmp"}, "cannot read"},
        FailureCase{"OutInAMissingFolder", {"picture.png", "missing/out.bmp"}, "cannot write"},
        FailureCase{"OutIsAFolder", {"picture.png", "folder.bmp"}, "cannot write"},
        FailureCase{"OutLinksToAFullDevice", {"picture.png", "full.bmp"}, "cannot write"},
        FailureCase{"PngOutInAMissingFolder", {"picture.png", "missing/out.png"}, "cannot write"}),
    [](const auto& info) { return std::string(info.param.name); });

// With --gpu the tool draws the view's edge shader with one fragment per texel; it must agree
// with the model of the shader within one step in 255.
class EdgesOnTheGpuTest : public ::testing::TestWithParam<bool> {};

// The variable is set in this process before RunTool, which passes its environment to the tool,
// and it stays set afterwards.
TEST_P(EdgesOnTheGpuTest, MatchesTheShaderModel) {
    // Exact linear filtering, as the model computes it; llvmpipe otherwise rounds each
    // filtered sample to 8 bits, which the kernel amplifies.
    ASSERT_EQ(setenv("GALLIVM_PERF", "no_aos_sampling", 1), 0);
    const bool cartoon = GetParam();
    TemporaryFolder folder;
    const int width = 9, height = 7;
    WriteFixture(folder / "picture.png", width, height);
    std::vector<std::string> arguments = {"--gpu", (folder / "picture.png").string(),
                                          (folder / "out.bmp").string()};
    if (cartoon) {
        arguments.push_back("--cartoon");
    }
    const ToolRun run = RunTool(folder, arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;

    std::int32_t w = 0, h = 0;
    Bytes input;
    ASSERT_TRUE(LoadImageFile(folder / "picture.png", w, h, input));
    const TestPicture picture = MakePicture(width, height, [&](int x, int y) {
        // Pixels are packed with no padding, three bytes each: in this picture of width 9, pixel
        // (2, 1) starts at (9 + 2) * 3 = 33.
        const std::uint8_t* pixel = &input[(std::size_t(y) * width + x) * 3];
        return Bgr{pixel[0], pixel[1], pixel[2]};
    });
    const Bytes output = BmpPixels(folder / "out.bmp", width, height);
    // BmpPixels returns nothing when the file has the wrong size, and the loop below would then
    // read past the end. The full size is 9 * 7 * 3 = 189 bytes.
    ASSERT_EQ(output.size(), std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The half steps hit the texel centres: across a width of 9, x runs from 0.5 / 9 to
            // 8.5 / 9. There the fragment's own texel is sampled unmixed.
            const Rgba shaded = ShadeEdgeFragment(picture, (x + 0.5) / width, (y + 0.5) / height,
                                                  cartoon ? 1.0 : 0.0);
            const std::uint8_t* pixel = &output[(std::size_t(y) * width + x) * 3];
            // The file stores blue, green, red, while the model's colour is read by channel name.
            EXPECT_NEAR(pixel[0], StoredByte(shaded.b), 1) << x << ", " << y;
            EXPECT_NEAR(pixel[1], StoredByte(shaded.g), 1) << x << ", " << y;
            EXPECT_NEAR(pixel[2], StoredByte(shaded.r), 1) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cartoon, EdgesOnTheGpuTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Cartoon" : "Edges"; });

TEST(EdgesToolTest, GpuWithoutAnyOpenGLSaysSoAndExitsWith2) {
    // EGL then finds no driver at all.
    ASSERT_EQ(setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no_driver.json", 1), 0);
    TemporaryFolder folder;
    WriteFixture(folder / "picture.png", 6, 5);
    const ToolRun run = RunTool(
        folder, {"--gpu", (folder / "picture.png").string(), (folder / "out.bmp").string()});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find("cannot filter on the GPU: No offscreen OpenGL"), std::string::npos)
        << run.errors;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bmp"));
    // Later tests in the same process may need the driver again. No check that could leave the
    // test early stands between setenv and this line.
    unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
}

// The same hostile files the dialog is tested with: each one the decoder takes becomes an edge
// image of its displayed size; each one it refuses ends with exit status 2 and no OUT.
class EdgesHostileFileTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(EdgesHostileFileTest, FiltersWhatDecodesAndRefusesTheRest) {
    const HostileFile& hostile = GetParam();
    TemporaryFolder folder;
    // The file is made at run time inside the test's folder, and the call returns its path.
    const std::filesystem::path input = hostile.write(folder.Path());
    const std::filesystem::path output = folder / "edges.bmp";
    const ToolRun run = RunTool(folder, {input.string(), output.string()});
    if (hostile.decodes) {
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        // Compares the size only, not the colours. BmpPixels also checks the width and height in
        // the header, and returns nothing for a file of the wrong length, so that fails here as
        // well.
        EXPECT_EQ(BmpPixels(output, hostile.width, hostile.height).size(),
                  std::size_t(hostile.width) * hostile.height * 3);
    } else {
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.errors.find("cannot read"), std::string::npos) << run.errors;
        // A refused picture must not leave even an empty output file.
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// One test for each entry of the list, named by HostileFileName.
INSTANTIATE_TEST_SUITE_P(Files, EdgesHostileFileTest, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& info) { return HostileFileName(info.param); });

}  // namespace
