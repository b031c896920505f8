/*
 * Draws the GPU filter on one offscreen GL context and compares the pixels with a model computed
 * on the CPU. GoogleTest creates the context before the first test; each test's SetUp then resets
 * the global program handle, error text and entry-point table, which the uniform readers at the
 * end also use. A drawing test calls LoadShader first, then DrawGpuView, and passes the bytes it
 * returns to MatchesModel. TearDown needs the table until the shader is released and the program
 * unbound.
 */
#include "tests/gpu/gpu_filter_fixture.h"

#include "platform/gl.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "display/frame.h"
#include "display/texture.h"
#include "gpu/gl_extensions.h"
#include "gpu/gpu_pass.h"
#include "platform/gl_proc_address.h"
#include "tests/gpu/edge_shader_model.h"

namespace {

// One context for the whole program, ended before the process's own exit handlers run.
class SharedContext : public ::testing::Environment {
public:
    // A failure is only recorded here; GpuFilterTest::SetUp asserts on it, so the reason appears
    // in the test that needed the context.
    void SetUp() override { m_bCreated = m_context->Create(m_strError); }
    void TearDown() override { m_context.reset(); }

    static SharedContext* instance;
    bool m_bCreated = false;
    std::string m_strError;

private:
    std::unique_ptr<OffscreenGLContext> m_context = std::make_unique<OffscreenGLContext>();
};

// Static initialisation registers the environment before the tests run. GoogleTest owns the object
// and deletes it, so nothing here may delete it.
SharedContext* SharedContext::instance =
    static_cast<SharedContext*>(::testing::AddGlobalTestEnvironment(new SharedContext));

}  // namespace

void GpuFilterTest::SetUp() {
    ASSERT_TRUE(SharedContext::instance->m_bCreated) << SharedContext::instance->m_strError;
    // Error flags belong to the shared context, so one left by an earlier test would otherwise be
    // blamed on this one.
    while (glGetError() != GL_NO_ERROR) {
    }
    g_pGLExtensions.reset();
    g_hProgram = 0;
    g_strLastError = "No Error";
    std::string missingName;
    ASSERT_TRUE(LoadGLExtensions(*GetGLExtensions(), missingName)) << missingName;
    InitFrameState();
    InitQuad(m_quad);
    StoreViewQuad(m_quad);
}

void GpuFilterTest::TearDown() {
    // Release deletes the program through the entry-point table, so it has to come before the
    // table is freed below.
    if (m_pShader) {
        m_pShader->Release();
        m_pShader.reset();
    }
    if (const auto use = GetGLExtensions()->glUseProgramObjectARB) {
        use(0);
    }
    g_pGLExtensions.reset();
    ReleaseQuad(m_quad);
    DeleteTexture(m_nSourceTexture);
}

void GpuFilterTest::LoadShader() {
    m_pShader = std::make_unique<CFragmentShader>();
    ASSERT_TRUE(m_pShader->Load()) << g_strLastError;
}

std::vector<std::uint8_t> GpuFilterTest::DrawGpuView(const TestPicture& picture, bool cartoonEffect,
                                                     int viewWidth, int viewHeight) {
    std::string error;
    // EXPECT rather than ASSERT, because a fatal GoogleTest assertion cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(m_framebuffer.Create(viewWidth ? viewWidth : picture.width,
                                     viewHeight ? viewHeight : picture.height, error))
        << error;
    EXPECT_TRUE(
        UploadTexture(m_nSourceTexture, picture.pixels.data(), picture.width, picture.height));
    ActivateGpuPass(
        {m_pShader.get(), m_nSourceTexture, picture.width, picture.height, cartoonEffect});
    return DrawFrame();
}

std::vector<std::uint8_t> GpuFilterTest::DrawFrame() {
    m_framebuffer.Bind();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawQuad(m_quad);
    glFinish();
    return m_framebuffer.ReadBgra();
}

::testing::AssertionResult MatchesModel(const TestPicture& picture, bool cartoonEffect,
                                        const std::vector<std::uint8_t>& bgra, int viewWidth,
                                        int viewHeight) {
    // The loops below index by the view's size, so a buffer of any other length must stop here.
    if (bgra.size() != static_cast<std::size_t>(viewWidth) * viewHeight * 4) {
        return ::testing::AssertionFailure() << "read back " << bgra.size() << " bytes";
    }
    std::ostringstream mismatches;
    int count = 0;
    for (int y = 0; y < viewHeight; ++y) {
        for (int x = 0; x < viewWidth; ++x) {
            // Half a pixel is added to sample at the fragment's centre: column 0 of 800 gives 0.5
            // / 800 = 0.000625.
            const Rgba expected = ShadeEdgeFragment(
                picture, (x + 0.5) / viewWidth, (y + 0.5) / viewHeight, cartoonEffect ? 1.0 : 0.0);
            const std::uint8_t* got = &bgra[(std::size_t{1} * y * viewWidth + x) * 4];
            const int want[4] = {StoredByte(expected.b), StoredByte(expected.g),
                                 StoredByte(expected.r), StoredByte(expected.a)};
            bool same = true;
            for (int c = 0; c < 4; ++c) {
                same = same && std::abs(got[c] - want[c]) <= 1;
            }
            // The count rises for each differing fragment, but only the first five are described,
            // which keeps the message short.
            if (!same && ++count <= 5) {
                mismatches << " (" << x << ", " << y << "): BGRA " << int{got[0]} << ' '
                           << int{got[1]} << ' ' << int{got[2]} << ' ' << int{got[3]} << " against "
                           << want[0] << ' ' << want[1] << ' ' << want[2] << ' ' << want[3] << ';';
            }
        }
    }
    if (count > 0) {
        return ::testing::AssertionFailure()
               << count << " fragments differ from the model, among them" << mismatches.str();
    }
    return ::testing::AssertionSuccess();
}

float UniformValue(const char* name) {
    const auto getValue =
        reinterpret_cast<PFNGLGETUNIFORMFVARBPROC>(RealGLProcAddress("glGetUniformfvARB"));
    // Stays -1 when the entry point is missing or the name has no location, so that an absent
    // uniform is not mistaken for one set to 0.
    float value = -1.0f;
    if (getValue) {
        getValue(g_hProgram, GetGLExtensions()->glGetUniformLocationARB(g_hProgram, name), &value);
    }
    return value;
}

int SamplerValue(const char* name) {
    const auto getValue =
        reinterpret_cast<PFNGLGETUNIFORMIVARBPROC>(RealGLProcAddress("glGetUniformivARB"));
    GLint value = -1;
    if (getValue) {
        getValue(g_hProgram, GetGLExtensions()->glGetUniformLocationARB(g_hProgram, name), &value);
    }
    return value;
}
