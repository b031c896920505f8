// The edge shader as llvmpipe runs it, against the model of the shader in doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "gpu/fragment_shader.h"
#include "platform/gl_proc_address.h"
#include "tests/gpu/edge_shader_model.h"
#include "tests/gpu/gpu_filter_fixture.h"

namespace {

// The shader sums in one of two ways, by what the driver offers: from unfiltered reads where
// it has GL_EXT_gpu_shader4, else from linearly filtered samples. Built plainly this program
// tests the first way with the driver's own settings; built with CONTOURA_FILTERED_SUMS it
// hides the extension and tests the second. The driver reads both settings when its first
// context is made, after static initialisation.
#ifdef CONTOURA_FILTERED_SUMS
constexpr bool kUnfilteredReads = false;
// llvmpipe filters 8-bit textures with 8-bit weights and rounds every sample to 8 bits, as
// the GL allows; the kernel's weights amplify that up to eight times, beyond one step in
// 255. Filtering in floats leaves only the shader's own arithmetic to compare.
#ifdef _WIN32
// Under Wine the driver reads the environment of the process as it started, so the launcher
// sets both (tests/gpu/CMakeLists.txt); here they are only checked.
bool IsSetTo(const char* name, std::string_view value) {
    const char* set = std::getenv(name);
    return set && set == value;
}
const bool kDriverSet = IsSetTo("MESA_EXTENSION_OVERRIDE", "-GL_EXT_gpu_shader4") &&
                        IsSetTo("GALLIVM_PERF", "no_aos_sampling");
#else
const bool kDriverSet = setenv("MESA_EXTENSION_OVERRIDE", "-GL_EXT_gpu_shader4", 1) == 0 &&
                        setenv("GALLIVM_PERF", "no_aos_sampling", 1) == 0;
#endif
#else
constexpr bool kUnfilteredReads = true;
const bool kDriverSet = true;
#endif

// Otherwise the comparisons below test the other way of summing twice and this one never.
TEST_F(GpuFilterTest, DriverOffersUnfilteredReadsExactlyWhenThisProgramTestsThem) {
    ASSERT_TRUE(kDriverSet);
    EXPECT_EQ(HasGLExtension("GL_EXT_gpu_shader4"), kUnfilteredReads);
}

struct PictureCase {
    const char* name;
    TestPicture (*make)();
    int viewWidth = 0;  // 0: one fragment per texel
    int viewHeight = 0;
};

void PrintTo(const PictureCase& pictureCase, std::ostream* out) {
    *out << pictureCase.name;
}

TestPicture Flat() {
    return MakePicture(16, 12, [](int, int) { return Bgr{40, 120, 200}; });
}

TestPicture StepAlongX() {
    return MakePicture(16, 12, [](int x, int) {
        const std::uint8_t v = x < 8 ? 0 : 255;
        return Bgr{v, v, v};
    });
}

TestPicture StepAlongY() {
    return MakePicture(12, 16, [](int, int y) {
        const std::uint8_t v = y < 8 ? 0 : 255;
        return Bgr{v, v, v};
    });
}

// Colours differ per channel so that a swapped channel or a mirrored axis shows.
TestPicture BrightTexel() {
    return MakePicture(9, 7, [](int x, int y) {
        return x == 3 && y == 4 ? Bgr{255, 230, 200} : Bgr{30, 20, 10};
    });
}

// Rows of 15 bytes padded to 16: the padding must not reach the texture.
TestPicture OddFiveByThree() {
    return MakePicture(5, 3, [](int x, int y) {
        return Bgr{static_cast<std::uint8_t>(50 * x), static_cast<std::uint8_t>(120 * y),
                   static_cast<std::uint8_t>(255 - 40 * (x + y))};
    });
}

TestPicture Noise() {
    std::mt19937 random(5);
    return MakePicture(13, 11, [&random](int, int) {
        return Bgr{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                   static_cast<std::uint8_t>(random())};
    });
}

// The last column and row differ from the first, so that wrapping to the first shows near
// the right and top edges.
TestPicture WrapProbe() {
    return MakePicture(7, 6, [](int x, int y) {
        if (x == 0 || y == 0) {
            return Bgr{250, 250, 250};
        }
        return Bgr{static_cast<std::uint8_t>(20 * x), 60, static_cast<std::uint8_t>(30 * y)};
    });
}

TestPicture Builtin() {
    const auto picture = ReadBuiltinPicture(CONTOURA_SOURCE_DIR "/resources/builtin_picture.dib");
    return picture ? *picture : TestPicture{};
}

const PictureCase kPictures[] = {
    {"Flat", Flat},
    {"StepAlongX", StepAlongX},
    {"StepAlongY", StepAlongY},
    {"BrightTexel", BrightTexel},
    {"OddFiveByThree", OddFiveByThree},
    {"Noise", Noise},
    {"WrapProbe", WrapProbe},
    {"Builtin", Builtin},
    // A view of another size than the picture: samples blend texels in other proportions.
    {"NoiseStretched", Noise, 29, 17},
    {"NoiseShrunk", Noise, 8, 6},
    {"BuiltinInTheDialogsView", Builtin, 697, 483},
};

class EdgeShaderTest : public GpuFilterTest,
                       public ::testing::WithParamInterface<std::tuple<PictureCase, bool>> {};

TEST_P(EdgeShaderTest, ViewMatchesTheModel) {
    ASSERT_TRUE(kDriverSet);
    const auto& [pictureCase, cartoonEffect] = GetParam();
    const TestPicture picture = pictureCase.make();
    if (picture.width == 0) {
        GTEST_SKIP() << "resources/builtin_picture.dib is not there yet";
    }
    const int viewWidth = pictureCase.viewWidth ? pictureCase.viewWidth : picture.width;
    const int viewHeight = pictureCase.viewHeight ? pictureCase.viewHeight : picture.height;
    LoadShader();
    const auto bgra = DrawGpuView(picture, cartoonEffect, viewWidth, viewHeight);
    EXPECT_TRUE(MatchesModel(picture, cartoonEffect, bgra, viewWidth, viewHeight));
}

INSTANTIATE_TEST_SUITE_P(Pictures, EdgeShaderTest,
                         ::testing::Combine(::testing::ValuesIn(kPictures), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Cartoon" : "Edges");
                         });

// Fragments at exactly chosen coordinates: every vertex of the quad carries the same one.
struct CoordinateCase {
    const char* name;
    float s, t;
    bool border;
};

void PrintTo(const CoordinateCase& coordinateCase, std::ostream* out) {
    *out << coordinateCase.name;
}

// 8 x 8 texels, so that 1/8 and 7/8 are exact and fXIndex hits the bounds 1.0 and W - 1.0.
constexpr float kOne = 1.0f / 8, kSeven = 7.0f / 8;

const CoordinateCase kCoordinates[] = {
    {"XIndexExactlyOne", kOne, 0.5f, false},
    {"XIndexExactlyWidthLessOne", kSeven, 0.5f, false},
    {"YIndexExactlyOne", 0.5f, kOne, false},
    {"YIndexExactlyHeightLessOne", 0.5f, kSeven, false},
    {"XIndexJustBelowOne", std::nextafter(kOne, 0.0f), 0.5f, true},
    {"XIndexJustAboveWidthLessOne", std::nextafter(kSeven, 1.0f), 0.5f, true},
    {"YIndexJustBelowOne", 0.5f, std::nextafter(kOne, 0.0f), true},
    {"YIndexJustAboveHeightLessOne", 0.5f, std::nextafter(kSeven, 1.0f), true},
    {"CornerInterior", kSeven, kSeven, false},
};

class BorderBandTest : public GpuFilterTest,
                       public ::testing::WithParamInterface<std::tuple<CoordinateCase, bool>> {};

TEST_P(BorderBandTest, BoundsAreInteriorAndBeyondThemTheEdgeIsZero) {
    const auto& [coordinateCase, cartoonEffect] = GetParam();
    std::mt19937 random(8);
    const TestPicture picture = MakePicture(8, 8, [&random](int, int) {
        return Bgr{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                   static_cast<std::uint8_t>(random())};
    });
    LoadShader();
    DrawGpuView(picture, cartoonEffect, 2, 2);
    for (int i = 0; i < m_quad.nVertexCount; ++i) {
        m_quad.pVertices[i].s = coordinateCase.s;
        m_quad.pVertices[i].t = coordinateCase.t;
    }
    const auto bgra = DrawFrame();
    const Rgba expected =
        ShadeEdgeFragment(picture, coordinateCase.s, coordinateCase.t, cartoonEffect ? 1 : 0);
    const Rgba plain = SampleLinear(picture, coordinateCase.s, coordinateCase.t);
    const Rgba border =
        cartoonEffect ? Rgba{plain.r / 2, plain.g / 2, plain.b / 2, 0.5} : Rgba{1, 1, 1, 1};
    const bool modelSaysBorder = std::abs(expected.r - border.r) < 1e-12 &&
                                 std::abs(expected.g - border.g) < 1e-12 &&
                                 std::abs(expected.b - border.b) < 1e-12;
    ASSERT_EQ(modelSaysBorder, coordinateCase.border) << "the picture does not tell them apart";
    const int want[4] = {StoredByte(expected.b), StoredByte(expected.g), StoredByte(expected.r),
                         StoredByte(expected.a)};
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(bgra[c], want[c], 1) << "channel " << c << " (BGRA)";
    }
}

INSTANTIATE_TEST_SUITE_P(Coordinates, BorderBandTest,
                         ::testing::Combine(::testing::ValuesIn(kCoordinates), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Cartoon" : "Edges");
                         });

// The cartoon blend is chosen by fCartoonEffect above 0.5, not at or above it.
struct ThresholdCase {
    float value;  // of fCartoonEffect
    bool blends;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) {
    // Nine digits tell every float apart, the one just above 0.5 among them.
    *out << "fCartoonEffect " << std::setprecision(9) << c.value
         << (c.blends ? ": blends" : ": does not blend");
}

class CartoonThresholdTest : public GpuFilterTest,
                             public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(CartoonThresholdTest, BlendsOnlyAboveOneHalf) {
    const auto [value, blends] = GetParam();
    const TestPicture picture = BrightTexel();
    LoadShader();
    DrawGpuView(picture, false);
    ASSERT_TRUE(SetFloatUniform("fCartoonEffect", value));
    const auto bgra = DrawFrame();
    EXPECT_TRUE(MatchesModel(picture, blends, bgra, picture.width, picture.height));
}

INSTANTIATE_TEST_SUITE_P(Values, CartoonThresholdTest,
                         ::testing::Values(ThresholdCase{0.0f, false}, ThresholdCase{0.5f, false},
                                           ThresholdCase{std::nextafter(0.5f, 1.0f), true},
                                           ThresholdCase{1.0f, true}),
                         [](const auto& info) {
                             const float value = info.param.value;
                             std::string name = "Exactly" + std::to_string(static_cast<int>(value));
                             if (value == 0.5f) {
                                 name = "OneHalf";
                             } else if (value == std::nextafter(0.5f, 1.0f)) {
                                 name = "JustAboveOneHalf";
                             }
                             return name + (info.param.blends ? "_Blends" : "_DoesNotBlend");
                         });

}  // namespace
