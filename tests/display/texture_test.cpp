// Textures from aligned BGR buffers, the view quad and the first frame, on a real context.

#include <gtest/gtest.h>

#include <vector>

#include "display/frame.h"
#include "display/gl_context.h"
#include "display/quad_mesh.h"
#include "display/texture.h"
#include "tests/support/dialog_driver.h"

namespace {

constexpr int kView = 1;
constexpr ControlTemplate kControls[] = {
    {kView, ControlKind::StaticText, "", 0, 0, 64, 40},
};
constexpr DialogTemplate kTemplate{1, "View", 64, 40, 8, kControls};

// A dialog whose only control carries a rendering context, for the body's GL calls.
void WithViewContext(const std::function<void(CDialog&, GLContextInfo&)>& body) {
    CDialog dialog(kTemplate);
    GLContextInfo context;
    RunModal(dialog, [&] {
        ASSERT_TRUE(CreateGLContext(dialog.GetDlgItem(kView), context));
        body(dialog, context);
    });
}

std::vector<std::uint8_t> ReadBoundTexture(int rowBytes, int height) {
    // Zeroed: the read-back skips the padding at the end of each row.
    std::vector<std::uint8_t> pixels(std::size_t(rowBytes) * height, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST(UploadTexture, ReadsRowsAtTheAlignedLengthAndKeepsOneTexture) {
    WithViewContext([](CDialog&, GLContextInfo&) {
        // Three pixels wide: nine bytes of pixels, then three the upload skips.
        const std::vector<std::uint8_t> pixels = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
                                                  10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
        GLuint texture = 0;
        ASSERT_TRUE(UploadTexture(texture, pixels.data(), 3, 2));
        const GLuint first = texture;
        EXPECT_EQ(ReadBoundTexture(12, 2), pixels);

        ASSERT_TRUE(UploadTexture(texture, pixels.data(), 3, 2));
        EXPECT_NE(texture, first);
        EXPECT_FALSE(glIsTexture(first));
        EXPECT_TRUE(glIsTexture(texture));

        const GLuint second = texture;
        EXPECT_FALSE(UploadTexture(texture, nullptr, 3, 2));
        EXPECT_EQ(texture, 0u);
        EXPECT_FALSE(glIsTexture(second));
    });
}

TEST(UploadTexture, FailsForASizeTheDriverRefusesAndKeepsTheNewName) {
    WithViewContext([](CDialog&, GLContextInfo&) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        const std::vector<std::uint8_t> row(std::size_t(maxSize + 1) * 3 + 4, 0);
        GLuint texture = 0;
        EXPECT_FALSE(UploadTexture(texture, row.data(), maxSize + 1, 1));
        EXPECT_NE(texture, 0u);
        DeleteTexture(texture);
        EXPECT_EQ(texture, 0u);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    });
}

TEST(ViewQuad, StartsAtZeroThenCoversTheViewWithMatchingCorners) {
    QuadMesh mesh;
    InitQuad(mesh);
    ASSERT_EQ(mesh.nVertexCount, 4);
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& v = mesh.pVertices[i];
        EXPECT_EQ(v.s + v.t + v.x + v.y + v.z, 0.0f);
    }
    StoreViewQuad(mesh);
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& v = mesh.pVertices[i];
        // Each corner carries its own texture coordinate: s from x, t from y.
        EXPECT_EQ(v.s, (v.x + 1.0f) / 2.0f);
        EXPECT_EQ(v.t, (v.y + 1.0f) / 2.0f);
        EXPECT_EQ(v.z, 0.0f);
    }
    EXPECT_EQ(mesh.pVertices[0].x, -1.0f);  // drawn from the top left
    EXPECT_EQ(mesh.pVertices[0].y, 1.0f);
}

TEST(Frame, TheFirstOneFillsTheWholeViewWithoutAViewportCall) {
    WithViewContext([](CDialog& dialog, GLContextInfo& context) {
        const Rect view = dialog.GetDlgItem(kView)->GetClientRectInDevicePixels();
        InitFrameState();
        QuadMesh quad;
        InitQuad(quad);
        StoreViewQuad(quad);
        glDisable(GL_TEXTURE_2D);  // the quad in the current colour, white
        DrawFrame(context, quad);
        // After the swap the back buffer still holds the frame on this driver.
        std::vector<std::uint8_t> pixels(std::size_t(view.right) * view.bottom * 4);
        glReadPixels(0, 0, view.right, view.bottom, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::size_t white = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            white += pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255;
        }
        EXPECT_EQ(white, pixels.size() / 4);
    });
}

TEST(Frame, AnEmptyMeshShowsTheClearColourAlone) {
    WithViewContext([](CDialog&, GLContextInfo& context) {
        InitFrameState();
        QuadMesh empty;
        DrawFrame(context, empty);
        std::uint8_t pixel[4] = {1, 1, 1, 1};
        glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0);
    });
}

TEST(GLContext, ReleasingTwiceOrWithoutAContextDoesNothing) {
    GLContextInfo never;
    ReleaseGLContext(never);
    ReleaseGLContext(never);
    EXPECT_EQ(never.hRC, nullptr);
    EXPECT_EQ(never.hDC, nullptr);
}

}  // namespace
