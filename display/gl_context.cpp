/*
 * Pairs a render context with the view's surface and undoes both, context first, on request or
 * from the destructor.
 */
#include "display/gl_context.h"

#include "platform/gl.h"

GLContextInfo::~GLContextInfo() {
    ReleaseGLContext(*this);
}

bool CreateGLContext(CWnd* view, GLContextInfo& info) {
    info.hWnd = view;
    info.hDC = GetDC(view);
    info.hRC = CreateRenderContext(info.hDC);
    if (!MakeCurrent(info.hDC, info.hRC)) {
        return false;
    }
    return glGetError() == GL_NO_ERROR;
}

void ReleaseGLContext(GLContextInfo& info) {
    if (info.hRC) {
        MakeCurrent(nullptr, nullptr);
        DeleteRenderContext(info.hRC);
        // Nulling each handle makes a repeated release, such as the destructor's, do nothing.
        info.hRC = nullptr;
    }
    if (info.hDC) {
        ReleaseDC(info.hWnd, info.hDC);
        info.hDC = nullptr;
    }
}
