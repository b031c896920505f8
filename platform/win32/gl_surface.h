// The Win32 backend's GL surface and context.
//
// The view shows GL in a window of our own over the control rather than in the control:
// SetPixelFormat wants a window whose class has no CS_PARENTDC, and a static control's class
// has it. Ours is a disabled child of the control covering its client area, so clicks and
// drops pass to the dialog; its class has CS_OWNDC, so its device context, and a pixel format
// set on it, last as long as the window.
//
// Wine 8 shows no GL drawn on a child window: it copies the frame into the X drawable of the
// child's device context, which is none for a child drawn through its top-level window's
// surface, and it leaves the child's area out of that surface, so GDI drawn there does not
// show either. There the context draws into a hidden top-level window of the same size and
// each frame is read back and drawn into the child, which has no pixel format, with GDI.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/gl_window.h"
#include "platform/win32/windows_api.h"

class GLSurface {
public:
    // A window over the control's client area with the view's pixel format; see HasPixelFormat.
    explicit GLSurface(HWND control);
    ~GLSurface();
    GLSurface(const GLSurface&) = delete;
    GLSurface& operator=(const GLSurface&) = delete;

    // Whether the window was made and took the pixel format; a context needs both.
    bool HasPixelFormat() const { return m_pixelFormat != 0; }

    // The window GL draws into and its device context: the view, or a hidden window.
    HWND Window() const { return m_window; }
    HDC DC() const { return m_dc; }

    // The GL window's client area, in the pixels GL draws into (the system scales a program
    // that is not aware of the screen's DPI after GL has drawn).
    Rect PixelRect() const;

    // Before the control's window goes: the view goes, and GL keeps a hidden window of its own
    // with the same pixel format, the context current on it staying current.
    void DetachFromControl();

    // Shows the back buffer in the view: swapped, or read back and drawn with GDI (see above),
    // which leaves the back buffer as it was. False when the system refuses.
    bool Present();

    // Draws the last frame shown with GDI again (for WM_PAINT); nothing after a real swap.
    void Repaint(HDC target) const;

    // Frames Present has shown.
    unsigned long long FramesShown() const { return m_framesShown; }

private:
    bool PresentThroughGdi();

    HWND m_view = nullptr;    // the child over the control; null once detached
    HWND m_window = nullptr;  // GL's window: m_view, or a hidden one of our own
    HDC m_dc = nullptr;
    int m_pixelFormat = 0;
    // The last frame shown with GDI: BGRA rows, bottom row first, of m_frameWidth pixels.
    std::vector<std::uint8_t> m_frame;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    unsigned long long m_framesShown = 0;
};

class GLRenderContext {
public:
    explicit GLRenderContext(HGLRC context) : m_context(context) {}
    ~GLRenderContext();
    GLRenderContext(const GLRenderContext&) = delete;
    GLRenderContext& operator=(const GLRenderContext&) = delete;

    HGLRC Handle() const { return m_context; }

private:
    friend bool MakeCurrent(GLSurface* surface, GLRenderContext* context);

    HGLRC m_context;
    bool m_firstUseDone = false;
};

// Makes the context that MakeCurrent chose current again, if another took its place on this
// thread meanwhile.
void RestoreCurrentGLContext();
