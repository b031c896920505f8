#include "platform/offscreen_gl_context.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include "platform/gl.h"

#include <cstdio>
#include <limits>
#include <string_view>

namespace {

// The framebuffer-object functions of GL 3.0, looked up once a context is current.
struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
};

FramebufferFunctions& Framebuffers() {
    static FramebufferFunctions functions;
    return functions;
}

template <typename Pointer>
bool Look(Pointer& entry, const char* name) {
    entry = reinterpret_cast<Pointer>(eglGetProcAddress(name));
    return entry != nullptr;
}

bool LookUpFramebufferFunctions() {
    FramebufferFunctions& f = Framebuffers();
    return Look(f.genFramebuffers, "glGenFramebuffers") &&
           Look(f.deleteFramebuffers, "glDeleteFramebuffers") &&
           Look(f.bindFramebuffer, "glBindFramebuffer") &&
           Look(f.genRenderbuffers, "glGenRenderbuffers") &&
           Look(f.deleteRenderbuffers, "glDeleteRenderbuffers") &&
           Look(f.bindRenderbuffer, "glBindRenderbuffer") &&
           Look(f.renderbufferStorage, "glRenderbufferStorage") &&
           Look(f.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Look(f.checkFramebufferStatus, "glCheckFramebufferStatus");
}

// A whole-word search of an EGL extension list.
bool HasWord(const char* list, std::string_view word) {
    if (!list) {
        return false;
    }
    const std::string_view all(list);
    for (std::size_t at = all.find(word); at != std::string_view::npos;
         at = all.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || all[at - 1] == ' ') && (end == all.size() || all[end] == ' ')) {
            return true;
        }
    }
    return false;
}

std::string EglFailure(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string("No offscreen OpenGL: ") + step + " failed (EGL error " + code + ")";
}

}  // namespace

OffscreenGLContext::~OffscreenGLContext() {
    Destroy();
}

bool OffscreenGLContext::Create(std::string& error) {
    Destroy();
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasWord(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !HasWord(clientExtensions, "EGL_EXT_platform_base")) {
        error = "No offscreen OpenGL: no EGL driver offers the surfaceless platform";
        return false;
    }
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
    m_display = display;
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!HasWord(displayExtensions, "EGL_KHR_surfaceless_context")) {
        error = "No offscreen OpenGL: EGL cannot make a context current without a surface";
        Destroy();
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglFailure("eglBindAPI(EGL_OPENGL_API)");
        Destroy();
        return false;
    }
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!HasWord(displayExtensions, "EGL_KHR_no_config_context")) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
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
    m_previousDisplay = eglGetCurrentDisplay();
    m_previousContext = eglGetCurrentContext();
    m_previousDraw = eglGetCurrentSurface(EGL_DRAW);
    m_previousRead = eglGetCurrentSurface(EGL_READ);
    if (context == EGL_NO_CONTEXT) {
        error = EglFailure("eglCreateContext");
        Destroy();
        return false;
    }
    m_context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = EglFailure("eglMakeCurrent");
        Destroy();
        return false;
    }
    if (!LookUpFramebufferFunctions()) {
        error = "No offscreen OpenGL: the driver lacks framebuffer objects";
        Destroy();
        return false;
    }
    return true;
}

std::string OffscreenGLContext::Renderer() const {
    const auto* renderer = m_context ? glGetString(GL_RENDERER) : nullptr;
    return renderer ? reinterpret_cast<const char*>(renderer) : "";
}

void OffscreenGLContext::Destroy() {
    if (m_context) {
        if (m_previousContext != EGL_NO_CONTEXT) {
            eglMakeCurrent(m_previousDisplay, m_previousDraw, m_previousRead, m_previousContext);
        } else {
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(m_display, m_context);
    }
    // The display is never terminated: it is one per process, and terminating it would end
    // every other context on it. The process's exit frees it.
    m_context = nullptr;
    m_display = nullptr;
    m_previousDisplay = m_previousContext = m_previousDraw = m_previousRead = nullptr;
}

OffscreenFramebuffer::~OffscreenFramebuffer() {
    Destroy();
}

bool OffscreenFramebuffer::Create(int width, int height, std::string& error) {
    Destroy();
    const FramebufferFunctions& f = Framebuffers();
    if (!f.genFramebuffers) {
        error = "No framebuffer: no offscreen context was created";
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
        error = "No framebuffer: " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is outside what the driver offers";
        return false;
    }
    f.genRenderbuffers(1, &m_nColourBuffer);
    f.bindRenderbuffer(GL_RENDERBUFFER, m_nColourBuffer);
    f.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f.genFramebuffers(1, &m_nFramebuffer);
    f.bindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              m_nColourBuffer);
    if (f.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
        glGetError() != GL_NO_ERROR) {
        error = "No framebuffer: the driver refused a colour buffer of " + std::to_string(width) +
                " x " + std::to_string(height) + " pixels";
        Destroy();
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    Bind();
    return true;
}

void OffscreenFramebuffer::Bind() const {
    if (m_nFramebuffer != 0) {
        Framebuffers().bindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer);
        glViewport(0, 0, m_nWidth, m_nHeight);
    }
}

std::vector<std::uint8_t> OffscreenFramebuffer::ReadBgr() const {
    return Read(GL_BGR, 3);
}

std::vector<std::uint8_t> OffscreenFramebuffer::ReadBgra() const {
    return Read(GL_BGRA, 4);
}

std::vector<std::uint8_t> OffscreenFramebuffer::Read(GLenum format, int bytesPerPixel) const {
    if (m_nFramebuffer == 0) {
        return {};
    }
    // Rows start on 4-byte boundaries: GL's default pack alignment.
    const std::int64_t rowBytes = (std::int64_t{m_nWidth} * bytesPerPixel + 3) / 4 * 4;
    const std::int64_t total = rowBytes * m_nHeight;
    if (total > std::numeric_limits<std::ptrdiff_t>::max()) {
        return {};
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(total));
    Bind();
    glReadPixels(0, 0, m_nWidth, m_nHeight, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void OffscreenFramebuffer::Destroy() {
    const FramebufferFunctions& f = Framebuffers();
    if (m_nFramebuffer != 0) {
        f.bindFramebuffer(GL_FRAMEBUFFER, 0);
        f.deleteFramebuffers(1, &m_nFramebuffer);
    }
    if (m_nColourBuffer != 0) {
        f.deleteRenderbuffers(1, &m_nColourBuffer);
    }
    m_nFramebuffer = 0;
    m_nColourBuffer = 0;
    m_nWidth = 0;
    m_nHeight = 0;
}
