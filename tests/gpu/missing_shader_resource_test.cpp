// A program built without the shader's text: the start reports the missing resource. This
// program links no shader resource, so the lookup really finds nothing.
#include <gtest/gtest.h>

#include "gpu/fragment_shader.h"
#include "gpu/gl_extensions.h"
#include "gpu/offscreen_edges.h"
#include "tests/gpu/counting_extensions.h"
#include "tests/gpu/gpu_filter_fixture.h"

namespace {

class MissingShaderTextTest : public GpuFilterTest {};

// Runs in a process of its own, before anything else could have set the text.
TEST(LastShaderError, IsNoErrorBeforeAnyLoad) {
    std::string text = "something else";
    EXPECT_FALSE(HasLastError(text));
    EXPECT_EQ(text, "No Error");
}

TEST_F(MissingShaderTextTest, LoadReportsTheMissingResourceAndMakesNoShaderObject) {
    m_pShader = std::make_unique<CFragmentShader>();
    const GLhandleARB program = g_hProgram;
    CountingExtensions counting;
    EXPECT_FALSE(m_pShader->Load());
    EXPECT_EQ(g_strLastError, "FindResource returns NULL for shader ID.");
    std::string text;
    EXPECT_TRUE(HasLastError(text));
    EXPECT_EQ(text, "FindResource returns NULL for shader ID.");
    EXPECT_EQ(CountingExtensions::TotalCalls(), 0u);
    EXPECT_EQ(m_pShader->m_hShaderHandle, 0u);

    EXPECT_TRUE(m_pShader->Release());
    EXPECT_EQ(CountingExtensions::Calls<&CGLExtensions::glDeleteObjectARB>(),
              (std::vector<std::tuple<GLhandleARB>>{{program}}));
    EXPECT_EQ(g_hProgram, 0u);
}

TEST(OffscreenEdges, WithoutTheShaderTextReportTheMissingResource) {
    const std::vector<std::uint8_t> pixels(4 * 2, 128);
    std::vector<std::uint8_t> result{1, 2, 3};
    std::string error;
    EXPECT_FALSE(RenderEdgesOffscreen(pixels, 1, 2, false, result, error));
    EXPECT_EQ(error, "FindResource returns NULL for shader ID.");
    EXPECT_TRUE(result.empty());
}

}  // namespace
