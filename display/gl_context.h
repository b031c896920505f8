// The rendering context on the view control: created once when the main dialog starts,
// current on the user-interface thread until the dialog object is destroyed.
#pragma once

#include "platform/gl_window.h"

class CWnd;

struct GLContextInfo {
    GLRenderContext* hRC = nullptr;  // owned
    GLSurface* hDC = nullptr;        // owned: given back to hWnd on release
    CWnd* hWnd = nullptr;            // the view control, borrowed from the dialog

    GLContextInfo() = default;
    GLContextInfo(const GLContextInfo&) = delete;
    GLContextInfo& operator=(const GLContextInfo&) = delete;
    ~GLContextInfo();
};

// Gives the view a double-buffered RGBA context with a depth buffer and makes it current;
// true when no GL error is pending afterwards.
bool CreateGLContext(CWnd* view, GLContextInfo& info);

// Makes no context current and releases the context and the surface; safe to repeat.
void ReleaseGLContext(GLContextInfo& info);
