// OpenGL on a dialog control: a native window over the control's area that a rendering
// context can draw into, the context itself, making it current and showing frames.
//
// The view is a native child window with a double-buffered context of its own, as a view
// control is on the desktop the program was designed for: the context is made current once,
// the timer's frames are swapped onto the window, and the back buffer keeps the last frame for
// snapshots. A QOpenGLWidget would instead draw into a framebuffer object that Qt composes
// with a context of its own, so frames drawn outside its paint callback would need care.
#pragma once

#include <memory>

#include "platform/dialog_template.h"

class CWnd;
class QOpenGLContext;
class QWindow;

// The counterpart of a control's device context: the native window OpenGL draws into. It
// stays usable until released, even after the control's window has gone.
class GLSurface {
public:
    explicit GLSurface(CWnd& control);
    ~GLSurface();
    GLSurface(const GLSurface&) = delete;
    GLSurface& operator=(const GLSurface&) = delete;

    QWindow* Window() const { return m_window.get(); }

    // The native window's area in device pixels, as GL draws into it: its logical size times
    // the screen's scale factor, each side rounded to the nearest pixel as Qt sizes the window.
    Rect PixelRect() const;

    // Takes the native window out of the dialog that is going away; it stays hidden.
    void DetachFromControl();

private:
    std::unique_ptr<QWindow> m_window;
};

// A rendering context: RGBA, double-buffered, with a depth buffer, compatibility profile.
class GLRenderContext {
public:
    GLRenderContext();
    ~GLRenderContext();
    GLRenderContext(const GLRenderContext&) = delete;
    GLRenderContext& operator=(const GLRenderContext&) = delete;

    QOpenGLContext* Context() const { return m_context.get(); }

private:
    friend bool MakeCurrent(GLSurface* surface, GLRenderContext* context);

    std::unique_ptr<QOpenGLContext> m_context;
    bool m_viewportSet = false;
};

// The control's surface, created on first use; null when the control has no widget.
GLSurface* GetDC(CWnd* control);

// Gives the surface back; its native window is destroyed.
void ReleaseDC(CWnd* control, GLSurface* surface);

// Creates a context that can draw into the surface; null when the driver refuses.
GLRenderContext* CreateRenderContext(GLSurface* surface);

// Makes the context current on the surface for this thread; both null makes none current.
// The first time a context is made current its viewport becomes the whole surface.
bool MakeCurrent(GLSurface* surface, GLRenderContext* context);

// Deletes a context that is not current.
void DeleteRenderContext(GLRenderContext* context);

// Shows the frame just drawn into the back buffer.
bool SwapBuffers(GLSurface* surface);

// Makes the context that MakeCurrent chose current again, if something else took its place.
void RestoreCurrentGLContext();
