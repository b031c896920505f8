// The Qt backend's context without a window: desktop GL on EGL's surfaceless platform.
#include "platform/offscreen_gl_context.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include "platform/gl.h"

#include <cstdio>
#include <string_view>

#include "platform/offscreen_framebuffer_functions.h"

// What Destroy needs to undo Create. It exists only once a display is initialised, and a context
// still at EGL_NO_CONTEXT tells Destroy that nothing was made current.
struct OffscreenGLContext::Native {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

    // What was current before, given back on destruction.
    EGLDisplay previousDisplay = EGL_NO_DISPLAY;
    EGLContext previousContext = EGL_NO_CONTEXT;
    EGLSurface previousDraw = EGL_NO_SURFACE;
    EGLSurface previousRead = EGL_NO_SURFACE;
};

namespace {

GLProc EglLookup(const char* name) {
    return reinterpret_cast<GLProc>(eglGetProcAddress(name));
}

// A whole-word search of an EGL extension list.
bool HasWord(const char* list, std::string_view word) {
    // eglQueryString gives null when it fails, which counts here as a list without the word.
    if (!list) {
        return false;
    }
    const std::string_view all(list);
    for (std::size_t at = all.find(word); at != std::string_view::npos;
         at = all.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        // A hit counts only between spaces or the list's ends, since one extension's name can
        // begin another's. Looking for "ab" in "abc ab", the hit at 0 is followed by 'c' and is
        // passed over; the hit at 4 ends at 6, the list's size, and is taken.
        if ((at == 0 || all[at - 1] == ' ') && (end == all.size() || all[end] == ' ')) {
            return true;
        }
    }
    return false;
}

std::string EglFailure(const char* step) {
    // Room for "0x", the eight hex digits of a 32-bit value and the terminator, 11 characters at
    // most. EGL_BAD_ALLOC, for example, reads as 0x3003.
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string("No offscreen OpenGL: ") + step + " failed (EGL error " + code + ")";
}

}  // namespace

OffscreenGLContext::OffscreenGLContext() = default;

OffscreenGLContext::~OffscreenGLContext() {
    Destroy();
}

// Goes from display to context to framebuffer functions, leaving the new context current on the
// calling thread on success. A failure fills error and returns false, with whatever was made until
// then undone by Destroy.
bool OffscreenGLContext::Create(std::string& error) {
    // A second Create first gives up the earlier context, so that this object's own old context is
    // not recorded below as the previous one.
    Destroy();
    // Asked without a display, EGL lists the extensions of the client library, which must be known
    // before a display of a chosen platform can be requested.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasWord(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !HasWord(clientExtensions, "EGL_EXT_platform_base")) {
        error = "No offscreen OpenGL: no EGL driver offers the surfaceless platform";
        return false;
    }
    // An extension's function is not sure to be exported by the library, so it is fetched by name
    // at run time.
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                                                 EGL_DEFAULT_DISPLAY, nullptr)
                                            : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY) {
        error = EglFailure("eglGetPlatformDisplayEXT");
        return false;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        error = EglFailure("eglInitialize");
        return false;
    }
    // Made only now, so the failures above have nothing to undo, while those below go through
    // Destroy.
    m_native = std::make_unique<Native>();
    m_native->display = display;
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!HasWord(displayExtensions, "EGL_KHR_surfaceless_context")) {
        error = "No offscreen OpenGL: EGL cannot make a context current without a surface";
        Destroy();
        return false;
    }
    // EGL starts each thread with OpenGL ES as its API, and eglCreateContext makes a context of
    // the bound one, so this must come before it.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglFailure("eglBindAPI(EGL_OPENGL_API)");
        Destroy();
        return false;
    }
    EGLConfig config = EGL_NO_CONFIG_KHR;
    // With this extension a context needs no configuration and config keeps EGL_NO_CONFIG_KHR;
    // otherwise the first one that can render desktop OpenGL is taken.
    if (!HasWord(displayExtensions, "EGL_KHR_no_config_context")) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig also succeeds when nothing matches, so the count has to be checked too.
        if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1) {
            error = "No offscreen OpenGL: no EGL configuration renders desktop OpenGL";
            Destroy();
            return false;
        }
    }
    // The fixed-function quad and the ARB shader objects need the compatibility profile.
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    // Recorded before eglMakeCurrent below replaces it.
    m_native->previousDisplay = eglGetCurrentDisplay();
    m_native->previousContext = eglGetCurrentContext();
    m_native->previousDraw = eglGetCurrentSurface(EGL_DRAW);
    m_native->previousRead = eglGetCurrentSurface(EGL_READ);
    if (context == EGL_NO_CONTEXT) {
        error = EglFailure("eglCreateContext");
        Destroy();
        return false;
    }
    // Stored before it is made current, so that Destroy frees the context if that step or a later
    // one fails.
    m_native->context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = EglFailure("eglMakeCurrent");
        Destroy();
        return false;
    }
    if (!LookUpFramebufferFunctions(EglLookup)) {
        error = "No offscreen OpenGL: the driver lacks framebuffer objects";
        Destroy();
        return false;
    }
    return true;
}

std::string OffscreenGLContext::Renderer() const {
    // glGetString answers for the context current on the calling thread, so the name is this
    // context's only while it is the current one.
    const auto* renderer =
        m_native && m_native->context != EGL_NO_CONTEXT ? glGetString(GL_RENDERER) : nullptr;
    return renderer ? reinterpret_cast<const char*>(renderer) : "";
}

// Can be called at any stage and more than once: without m_native, or with no context in it, there
// is nothing to switch back or destroy.
void OffscreenGLContext::Destroy() {
    if (m_native && m_native->context != EGL_NO_CONTEXT) {
        const Native& n = *m_native;
        // The earlier context comes back with its own display and surfaces, so it must still exist
        // at this point. If there was none, the thread is left without a context.
        if (n.previousContext != EGL_NO_CONTEXT) {
            eglMakeCurrent(n.previousDisplay, n.previousDraw, n.previousRead, n.previousContext);
        } else {
            eglMakeCurrent(n.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        // Comes after the switch, because EGL puts off destroying a context for as long as it is
        // current on a thread.
        eglDestroyContext(n.display, n.context);
    }
    // The display is never terminated: it is one per process, and terminating it would end
    // every other context on it. The process's exit frees it.
    m_native.reset();
}
