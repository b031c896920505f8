// The Qt backend's lookup: Qt's context for a window, EGL's for a windowless one.
#include "platform/gl_proc_address.h"

#include "platform/gl.h"

#include <QOpenGLContext>

// Only the EGL core functions are used here; no native window types are needed.
#define EGL_NO_X11
#include <EGL/egl.h>

#include "platform/gl_driver_offers.h"

GLProc RealGLProcAddress(const char* name) {
    // A window's context is Qt's; a windowless one (tests, tools) is EGL's, bound to the
    // desktop GL API on this thread.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const bool eglCurrent = !context && eglGetCurrentContext() != EGL_NO_CONTEXT;
    if ((!context && !eglCurrent) || !name || !DriverOffersGLFunction(name)) {
        return nullptr;
    }
    if (context) {
        return context->getProcAddress(name);
    }
    return reinterpret_cast<GLProc>(eglGetProcAddress(name));
}
