// OpenGL on a dialog control through the platform's surface and context: the first viewport,
// which surface a swap shows, what is left of it once the dialog's window is gone, and, on
// Windows, that a frame reaches what the window system shows of the dialog.

#include <gtest/gtest.h>

#include "platform/gl.h"
#include "platform/gl_window.h"
#include "tests/support/dialog_driver.h"

#ifdef _WIN32
#include "platform/win32/control_window.h"
#include "platform/win32/dialog_window.h"
#endif

namespace {

constexpr int kView = 1;
constexpr ControlTemplate kControls[] = {
    {kView, ControlKind::StaticText, "", 8, 8, 70, 44},
};
constexpr DialogTemplate kTemplate{1, "View", 86, 60, 8, kControls};

// The view's surface and a context current on it, given back as the main dialog does.
struct ViewGL {
    CWnd* view = nullptr;
    GLSurface* surface = nullptr;
    GLRenderContext* context = nullptr;

    explicit ViewGL(CWnd* control)
        : view(control), surface(GetDC(control)), context(CreateRenderContext(surface)) {}
    ~ViewGL() {
        MakeCurrent(nullptr, nullptr);
        DeleteRenderContext(context);
        ReleaseDC(view, surface);
    }
    ViewGL(const ViewGL&) = delete;
    ViewGL& operator=(const ViewGL&) = delete;
};

TEST(GLView, FirstMakeCurrentSetsTheViewportToTheWholeSurface) {
    CDialog dialog(kTemplate);
    RunModal(dialog, [&] {
        ViewGL gl(dialog.GetDlgItem(kView));
        ASSERT_NE(gl.context, nullptr);
        ASSERT_TRUE(MakeCurrent(gl.surface, gl.context));
        GLint viewport[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const Rect pixels = gl.view->GetClientRectInDevicePixels();
        EXPECT_GT(pixels.right, 0);
        EXPECT_GT(pixels.bottom, 0);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], pixels.right);
        EXPECT_EQ(viewport[3], pixels.bottom);
        // Later calls leave the program's own viewport alone.
        glViewport(1, 2, 3, 4);
        ASSERT_TRUE(MakeCurrent(gl.surface, gl.context));
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 3);
    });
}

TEST(GLView, SwapsOnlyTheSurfaceItsContextIsCurrentOn) {
    CDialog dialog(kTemplate);
    RunModal(dialog, [&] {
        ViewGL gl(dialog.GetDlgItem(kView));
        ASSERT_TRUE(MakeCurrent(gl.surface, gl.context));
        EXPECT_TRUE(SwapBuffers(gl.surface));
        EXPECT_FALSE(SwapBuffers(static_cast<GLSurface*>(nullptr)));
        ASSERT_TRUE(MakeCurrent(nullptr, nullptr));
        EXPECT_FALSE(SwapBuffers(gl.surface));
        ASSERT_TRUE(MakeCurrent(gl.surface, gl.context));
        EXPECT_TRUE(SwapBuffers(gl.surface));
    });
}

// The main dialog's owner releases its textures and program with the context current after
// the dialog's window, and the control's with it, has gone.
TEST(GLView, SurfaceAndContextOutliveTheDialogsWindow) {
    CDialog dialog(kTemplate);
    std::unique_ptr<ViewGL> gl;
    GLuint texture = 0;
    RunModal(dialog, [&] {
        gl = std::make_unique<ViewGL>(dialog.GetDlgItem(kView));
        ASSERT_TRUE(MakeCurrent(gl->surface, gl->context));
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
    });
    ASSERT_TRUE(gl);
    EXPECT_EQ(GetDC(gl->view), nullptr);  // no new surface for a control without a window
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_TRUE(SwapBuffers(gl->surface));
    ASSERT_TRUE(MakeCurrent(gl->surface, gl->context));
    EXPECT_TRUE(glIsTexture(texture));
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl.reset();
    EXPECT_EQ(glGetString(GL_VERSION), nullptr);  // none current
}

#ifdef _WIN32
// The view's centre as the dialog's window shows it: the pixels the window system puts on
// the screen for it, whatever may cover the dialog there.
COLORREF ViewCentreInTheDialog(CDialog& dialog) {
    HWND view = HandleOf(dialog.GetDlgItem(kView));
    HWND window = HandleOf(&dialog);
    RECT client{};
    ::GetClientRect(view, &client);
    POINT centre{client.right / 2, client.bottom / 2};
    ::MapWindowPoints(view, window, &centre, 1);
    HDC dc = ::GetDC(window);
    const COLORREF colour = ::GetPixel(dc, centre.x, centre.y);
    ::ReleaseDC(window, dc);
    return colour;
}

TEST(GLView, AFrameShowsInTheDialogAndStaysAfterARepaint) {
    CDialog dialog(kTemplate);
    RunModal(dialog, [&] {
        ViewGL gl(dialog.GetDlgItem(kView));
        ASSERT_TRUE(MakeCurrent(gl.surface, gl.context));
        glClearColor(0.8f, 0.2f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(SwapBuffers(gl.surface));
        // The window system shows the frame as it gets to it.
        EXPECT_TRUE(ProcessEventsUntil([&] {
            return ViewCentreInTheDialog(dialog) == RGB(204, 51, 102);
        })) << "the frame was not shown within "
            << kWaitDeadlineMs << " ms";
        EXPECT_EQ(ViewCentreInTheDialog(dialog), RGB(204, 51, 102));
        // Painted over by the control as a covering window leaving would have it.
        ::RedrawWindow(HandleOf(&dialog), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_EQ(ViewCentreInTheDialog(dialog), RGB(204, 51, 102));
    });
}
#endif

}  // namespace
