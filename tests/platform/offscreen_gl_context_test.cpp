// The context without a window of the program's and its framebuffers: what is current after
// it, what a framebuffer reads back, and the sizes it refuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "platform/offscreen_gl_context.h"

namespace {

// These tests create contexts and framebuffers against the real driver and judge them through
// plain GL calls. The first two tests cover which context is current once an OffscreenGLContext is
// destroyed: the one before it, or none. The fixture then keeps one context current for the
// framebuffer tests, which draw and read back, or ask for sizes that must be refused. Every
// framebuffer is local to a test body, so it is gone before the fixture's context.
TEST(OffscreenGLContext, GivesBackTheContextThatWasCurrentBefore) {
    OffscreenGLContext outer;
    std::string error;
    ASSERT_TRUE(outer.Create(error)) << error;
    EXPECT_FALSE(outer.Renderer().empty());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A generated name counts as a texture only once it has been bound, so without the bind above
    // this would fail and the later checks would prove nothing.
    ASSERT_TRUE(glIsTexture(texture));
    {
        OffscreenGLContext inner;
        ASSERT_TRUE(inner.Create(error)) << error;
        EXPECT_FALSE(glIsTexture(texture));  // the inner one is current, with no textures
    }
    // The inner context ended with its scope. The name is known again only if the outer context is
    // current, since the two share no textures.
    EXPECT_TRUE(glIsTexture(texture));
    glDeleteTextures(1, &texture);
}

TEST(OffscreenGLContext, LeavesNoneCurrentWhenNoneWasBefore) {
    {
        OffscreenGLContext context;
        std::string error;
        ASSERT_TRUE(context.Create(error)) << error;
        EXPECT_NE(glGetString(GL_VERSION), nullptr);
    }
    // With no context current there is no version to give, so null here shows that the destructor
    // left none behind.
    EXPECT_EQ(glGetString(GL_VERSION), nullptr);
}

class OffscreenFramebufferTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test makes GL calls
    // without a context.
    void SetUp() override { ASSERT_TRUE(m_context.Create(m_error)) << m_error; }

    OffscreenGLContext m_context;
    std::string m_error;
};

TEST_F(OffscreenFramebufferTest, ReadsBackWhatWasDrawnInAlignedRowsBottomFirst) {
    OffscreenFramebuffer framebuffer;
    ASSERT_TRUE(framebuffer.Create(3, 2, m_error)) << m_error;
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The bottom row green, from a scissored clear.
    glEnable(GL_SCISSOR_TEST);
    // GL counts window rows from the bottom, so y = 0 with height 1 limits the clear to the bottom
    // row and leaves the upper one red.
    glScissor(0, 0, 3, 1);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    // The bytes are in blue, green, red order, so red is {0, 0, 255}.
    const std::vector<std::uint8_t> green = {0, 255, 0}, red = {0, 0, 255};
    const std::vector<std::uint8_t> bgr = framebuffer.ReadBgr();
    ASSERT_EQ(bgr.size(), 2u * 12);  // 9 bytes of pixels, padded to 12
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(std::vector<std::uint8_t>(bgr.begin() + 3 * x, bgr.begin() + 3 * x + 3), green);
        // The upper row starts at byte 12, after the 3 padding bytes that follow the bottom row's
        // 9. For x = 2 the range is bytes 18 to 20.
        EXPECT_EQ(std::vector<std::uint8_t>(bgr.begin() + 12 + 3 * x, bgr.begin() + 15 + 3 * x),
                  red);
    }
    const std::vector<std::uint8_t> bgra = framebuffer.ReadBgra();
    ASSERT_EQ(bgra.size(), 2u * 3 * 4);
    // Four bytes a pixel need no padding, so the upper row starts at 3 * 4 = 12. Byte 1 is the
    // green of the bottom left pixel, bytes 14 and 15 the red and alpha of the one above it.
    EXPECT_EQ(bgra[1], 255);
    EXPECT_EQ(bgra[3 * 4 + 2], 255);
    EXPECT_EQ(bgra[3 * 4 + 3], 255);
}

struct RefusedSize {
    const char* name;
    int width, height;
    bool widerThanTheLargest = false;  // width: one more than the driver's largest
};

void PrintTo(const RefusedSize& size, std::ostream* out) {
    *out << size.name;
}

class OffscreenFramebufferSizeTest : public OffscreenFramebufferTest,
                                     public testing::WithParamInterface<RefusedSize> {};

TEST_P(OffscreenFramebufferSizeTest, IsRefusedWithItsSizeAndReadsNothing) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // The limit can only be asked of the driver while a context is current, so the parameter
    // carries a flag and the width is worked out here.
    const int width = GetParam().widerThanTheLargest ? largest + 1 : GetParam().width;
    const int height = GetParam().height;
    OffscreenFramebuffer framebuffer;
    EXPECT_FALSE(framebuffer.Create(width, height, m_error));
    EXPECT_EQ(m_error, "No framebuffer: " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is outside what the driver offers");
    EXPECT_TRUE(framebuffer.ReadBgr().empty());
    EXPECT_EQ(framebuffer.Width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OffscreenFramebufferSizeTest,
                         testing::Values(RefusedSize{"NoColumns", 0, 4},
                                         RefusedSize{"NoRows", 4, 0},
                                         RefusedSize{"Negative", -2, 3},
                                         RefusedSize{"WiderThanTheDriverOffers", 0, 1, true}),
                         [](const testing::TestParamInfo<RefusedSize>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
