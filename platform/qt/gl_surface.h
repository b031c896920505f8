// The Qt backend's GL surface and context.
//
// The view is a native child window with a double-buffered context of its own, as a view
// control is on the desktop: frames drawn outside any paint callback are swapped straight onto
// it. A QOpenGLWidget would instead draw into a framebuffer object that Qt composes with a
// context of its own, so frames drawn outside its paint callback would need care.
#pragma once

#include <memory>

#include <QOpenGLContext>
#include <QWindow>

#include "platform/dialog_template.h"
#include "platform/gl_window.h"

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
    friend bool SwapBuffers(GLSurface* surface);
    friend unsigned long long FramesShown(const GLSurface* surface);

    std::unique_ptr<QWindow> m_window;
    unsigned long long m_framesShown = 0;  // swapped onto the window
};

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

// Makes the context that MakeCurrent chose current again, if something else (a Qt widget
// painting with GL of its own) took its place.
void RestoreCurrentGLContext();
