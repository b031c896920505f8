// Activating the GPU pass: what it sets, what it leaves alone without a shader, and the
// source picture's texture unit once texture names have grown large.
#include <gtest/gtest.h>

#include <string>

#include "display/texture.h"
#include "gpu/fragment_shader.h"
#include "gpu/gl_extensions.h"
#include "gpu/gpu_pass.h"
#include "tests/gpu/counting_extensions.h"
#include "tests/gpu/gpu_filter_fixture.h"

namespace {

// Linear filtering of this picture is exact at 8 bits (one fragment per texel blends four
// texels equally, and every blend of two neighbours is even), so the driver's own filtering
// matches the model; the first row and column differ, so wrapping shows.
TestPicture EvenPicture(int width, int height) {
    return MakePicture(width, height, [](int x, int y) {
        if (x == 0 || y == 0) {
            return Bgr{252, 252, 252};
        }
        return Bgr{static_cast<std::uint8_t>(20 * (x % 8)), 60,
                   static_cast<std::uint8_t>(28 * (y % 8))};
    });
}

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

class GpuPassTest : public GpuFilterTest {};

TEST_F(GpuPassTest, WithoutAShaderActivationMakesNoGLCall) {
    LoadShader();
    const TestPicture picture = EvenPicture(6, 5);
    ASSERT_TRUE(UploadTexture(m_nSourceTexture, picture.pixels.data(), 6, 5));
    glBindTexture(GL_TEXTURE_2D, 0);
    GetGLExtensions()->glUseProgramObjectARB(0);
    glEnable(GL_TEXTURE_2D + 0x7000);  // leaves GL_INVALID_ENUM pending
    CountingExtensions counting;

    ActivateGpuPass({nullptr, m_nSourceTexture, 6, 5, true});

    EXPECT_EQ(CountingExtensions::TotalCalls(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "glGetError was called";
    EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
}

// Nothing is cached: each activation links and sets every uniform again, to the same effect.
class ActivationTest : public GpuFilterTest,
                       public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(ActivationTest, LinksAndSetsEveryUniformEachTime) {
    const auto [activations, cartoonEffect] = GetParam();
    LoadShader();
    const TestPicture picture = EvenPicture(800, 600);
    ASSERT_TRUE(UploadTexture(m_nSourceTexture, picture.pixels.data(), 800, 600));
    std::string error;
    ASSERT_TRUE(m_framebuffer.Create(800, 600, error)) << error;
    CountingExtensions counting;
    for (int i = 0; i < activations; ++i) {
        ActivateGpuPass({m_pShader.get(), m_nSourceTexture, 800, 600, cartoonEffect});
    }
    const auto n = static_cast<std::size_t>(activations);
    EXPECT_EQ(CountingExtensions::Calls<&CGLExtensions::glLinkProgramARB>().size(), n);
    EXPECT_EQ(CountingExtensions::Calls<&CGLExtensions::glUseProgramObjectARB>().size(), 4 * n);
    EXPECT_EQ(CountingExtensions::Calls<&CGLExtensions::glGetUniformLocationARB>().size(), 4 * n);
    EXPECT_EQ(CountingExtensions::Calls<&CGLExtensions::glUniform1iARB>().size(), n);
    EXPECT_EQ(CountingExtensions::Calls<&CGLExtensions::glUniform1fARB>().size(), 3 * n);
    EXPECT_EQ(CountingExtensions::Calls<&CGLExtensions::glActiveTexture>(),
              (std::vector<std::tuple<GLenum>>(n, {GL_TEXTURE0})));

    EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), static_cast<GLint>(g_hProgram));
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(m_nSourceTexture));
    EXPECT_EQ(SamplerValue("ImageTexture"), 0);
    EXPECT_EQ(UniformValue("fWidth"), 800.0f);
    EXPECT_EQ(UniformValue("fHeight"), 600.0f);
    EXPECT_EQ(UniformValue("fCartoonEffect"), cartoonEffect ? 1.0f : 0.0f);
    EXPECT_TRUE(MatchesModel(picture, cartoonEffect, DrawFrame(), 800, 600));
}

INSTANTIATE_TEST_SUITE_P(Repeats, ActivationTest,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Bool()),
                         [](const auto& info) {
                             const int activations = std::get<0>(info.param);
                             const std::string times =
                                 activations == 1 ? "Once" : std::to_string(activations) + "Times";
                             return times + (std::get<1>(info.param) ? "_Cartoon" : "_Edges");
                         });

// Texture names only grow, one per upload; the source picture must stay readable once its
// name has passed the number of texture units.
TEST_F(GpuPassTest, ShowsTheEdgesAfterManyUploads) {
    LoadShader();
    const TestPicture picture = EvenPicture(9, 7);
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(UploadTexture(m_nSourceTexture, picture.pixels.data(), 9, 7));
    }
    ASSERT_GE(m_nSourceTexture, static_cast<GLuint>(Integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS)))
        << "the driver hands texture names out again";
    std::string error;
    ASSERT_TRUE(m_framebuffer.Create(9, 7, error)) << error;
    for (const bool cartoonEffect : {false, true}) {
        ActivateGpuPass({m_pShader.get(), m_nSourceTexture, 9, 7, cartoonEffect});
        EXPECT_TRUE(MatchesModel(picture, cartoonEffect, DrawFrame(), 9, 7));
        EXPECT_TRUE(SetSamplerUniform(m_nSourceTexture));
    }
}

// A name the program lacks: false at once, without setting anything or reading glGetError.
class UnknownUniformTest : public GpuFilterTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(UnknownUniformTest, SetFloatUniformReturnsFalseAndSetsNothing) {
    LoadShader();
    ActivateGpuPass({m_pShader.get(), 0, 4, 4, false});
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glEnable(GL_TEXTURE_2D + 0x7000);  // leaves GL_INVALID_ENUM pending
    CountingExtensions counting;
    EXPECT_FALSE(SetFloatUniform(GetParam(), 2.0f));
    EXPECT_TRUE(CountingExtensions::Calls<&CGLExtensions::glUniform1fARB>().empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "glGetError was called";
    EXPECT_EQ(UniformValue("fWidth"), 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Names, UnknownUniformTest,
                         ::testing::Values("fDepth", "fwidth", "fWidth ", ""),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param; *c != '\0'; ++c) {
                                 name += *c == ' ' ? std::string("Space") : std::string(1, *c);
                             }
                             return name.empty() ? std::string("Empty") : name;
                         });

// The setters read glGetError once and clear nothing first: an earlier error is theirs.
TEST_F(GpuPassTest, SettersCountAnErrorLeftPendingAsTheirOwn) {
    LoadShader();
    ActivateGpuPass({m_pShader.get(), 0, 4, 4, false});
    ASSERT_TRUE(SetFloatUniform("fWidth", 5.0f));
    glEnable(GL_TEXTURE_2D + 0x7000);
    EXPECT_FALSE(SetFloatUniform("fWidth", 6.0f));
    EXPECT_EQ(UniformValue("fWidth"), 6.0f);
    glEnable(GL_TEXTURE_2D + 0x7000);
    EXPECT_FALSE(SetSamplerUniform(0));
    EXPECT_TRUE(SetSamplerUniform(0));
}

}  // namespace
