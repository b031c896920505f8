// The batch tool's GPU filter: the edge image drawn offscreen and read back as an aligned BGR
// buffer, against the model of the shader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "gpu/fragment_shader.h"
#include "gpu/gl_extensions.h"
#include "gpu/offscreen_edges.h"
#include "tests/gpu/edge_shader_model.h"
#include "tests/gpu/test_picture.h"

namespace {

// Pictures whose linear filtering at one fragment per texel is exact at 8 bits, so that the
// driver's own filtering matches the model.
struct PictureCase {
    const char* name;
    int width, height;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    Bgr (*colour)(int x, int y);
};

// GoogleTest finds this by argument lookup and prints the name in place of the object's raw bytes.
void PrintTo(const PictureCase& pictureCase, std::ostream* out) {
    *out << pictureCase.name;
}

const PictureCase kPictures[] = {
    {"StepAlongX", 10, 6,
     [](int x, int) {
         // The one jump lies between columns 4 and 5 and all rows are alike, so the picture
         // changes along x only. Rows hold 30 bytes and are padded to 32.
         return x < 5 ? Bgr{0, 0, 0} : Bgr{255, 255, 255};
     }},
    {"OddWidthFive", 5, 3,
     [](int x, int y) {
         // The largest values are 40 * 4 = 160 and 100 * 2 = 200, so the casts lose nothing. Rows
         // of 15 bytes leave a single padding byte.
         return Bgr{static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(100 * y), 90};
     }},
    {"WrapProbe", 7, 6,
     [](int x, int y) {
         // Row 0 and column 0 are far brighter than the rest, where blue reaches 120 and red 140,
         // so a sample that wraps round an edge picks up a visibly different colour.
         return x == 0 || y == 0
                    ? Bgr{252, 252, 252}
                    : Bgr{static_cast<std::uint8_t>(20 * x), 60, static_cast<std::uint8_t>(28 * y)};
     }},
};

class OffscreenEdgesTest : public ::testing::TestWithParam<std::tuple<PictureCase, bool>> {};

TEST_P(OffscreenEdgesTest, ReadsBackTheEdgeImageAsAlignedRows) {
    const auto& [pictureCase, cartoonEffect] = GetParam();
    const TestPicture picture =
        MakePicture(pictureCase.width, pictureCase.height, pictureCase.colour);
    std::vector<std::uint8_t> result;
    std::string error;
    ASSERT_TRUE(RenderEdgesOffscreen(picture.pixels, picture.width, picture.height, cartoonEffect,
                                     result, error))
        << error;
    // Checked before the loops, which index the result with the input's aligned row length.
    ASSERT_EQ(result.size(), picture.pixels.size());
    const std::int64_t rowBytes = picture.RowBytes();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba expected =
                ShadeEdgeFragment(picture, (x + 0.5) / picture.width, (y + 0.5) / picture.height,
                                  cartoonEffect ? 1 : 0);
            // Rows are a padded length apart, not width * 3: at width 5, pixel (2, 1) starts at 1
            // * 16 + 2 * 3 = 22.
            const std::uint8_t* bgr = &result[y * rowBytes + x * 3];
            // One step of 255 is allowed for rounding in the driver. Alpha is not compared, as the
            // result holds three channels.
            EXPECT_NEAR(bgr[0], StoredByte(expected.b), 1) << "at " << x << ", " << y;
            EXPECT_NEAR(bgr[1], StoredByte(expected.g), 1) << "at " << x << ", " << y;
            EXPECT_NEAR(bgr[2], StoredByte(expected.r), 1) << "at " << x << ", " << y;
        }
        // Covers the bytes from the last pixel to the row's end: bytes 21 to 23 at width 7.
        for (std::int64_t pad = picture.width * 3; pad < rowBytes; ++pad) {
            EXPECT_EQ(result[y * rowBytes + pad], 0) << "padding of row " << y;
        }
    }
}

// Each picture runs with the effect off and on, six tests in all, with names such as
// StepAlongXCartoon.
INSTANTIATE_TEST_SUITE_P(Pictures, OffscreenEdgesTest,
                         ::testing::Combine(::testing::ValuesIn(kPictures), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Cartoon" : "Edges");
                         });

// Everything it set up is gone again, so that it can run once per picture.
TEST(OffscreenEdges, LeavesNoProgramNoTableAndCanRunAgain) {
    const TestPicture picture = MakePicture(4, 4, [](int, int) { return Bgr{9, 9, 9}; });
    std::vector<std::uint8_t> first, second;
    std::string error;
    ASSERT_TRUE(RenderEdgesOffscreen(picture.pixels, 4, 4, false, first, error)) << error;
    // Both are globals, so anything left in them would carry over into the next call.
    EXPECT_EQ(g_hProgram, 0u);
    EXPECT_EQ(g_pGLExtensions, nullptr);
    ASSERT_TRUE(RenderEdgesOffscreen(picture.pixels, 4, 4, false, second, error)) << error;
    EXPECT_EQ(first, second);
}

struct BadInput {
    const char* name;
    int width, height;
    // Given apart from width and height, so that a case can describe a buffer that is too short
    // for its picture.
    std::size_t bytes;
    std::string error;
};

void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

class OffscreenEdgesBadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(OffscreenEdgesBadInputTest, FailsWithItsReasonAndAnEmptyResult) {
    const BadInput& input = GetParam();
    const std::vector<std::uint8_t> pixels(input.bytes, 7);
    // Starts with three bytes in it, so that the final check for emptiness shows the call cleared
    // it.
    std::vector<std::uint8_t> result(3, 1);
    std::string error;
    EXPECT_FALSE(RenderEdgesOffscreen(pixels, input.width, input.height, false, result, error));
    EXPECT_EQ(error, input.error);
    EXPECT_TRUE(result.empty());
}

// Each case is meant to fail for one reason. The first two have a bad dimension but a buffer that
// is not empty. The last has exactly the 100000 * 3 = 300000 bytes its row needs, which is already
// a multiple of 4, so it gets past the length check and fails at the framebuffer.
INSTANTIATE_TEST_SUITE_P(
    Inputs, OffscreenEdgesBadInputTest,
    ::testing::Values(
        BadInput{"NoWidth", 0, 4, 64, "No picture to filter: 0 x 4 pixels"},
        BadInput{"NegativeHeight", 4, -1, 64, "No picture to filter: 4 x -1 pixels"},
        // Rows of 5 pixels take 16 bytes, not 15.
        BadInput{"PackedRows", 5, 3, 45, "The picture's buffer is shorter than 5 x 3 pixels"},
        BadInput{"BeyondTheDriver", 100000, 1, 300000,
                 "No framebuffer: 100000 x 1 pixels is outside what the driver offers"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
