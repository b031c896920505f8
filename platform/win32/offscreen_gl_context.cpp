// The Win32 backend's context without a window of the program's: WGL on a hidden window of
// its own class, which nothing ever shows; drawing goes into framebuffer objects.
#include "platform/offscreen_gl_context.h"

#include "platform/gl.h"

#include <cstdio>
#include <string_view>

#include "platform/gl_proc_address.h"
#include "platform/offscreen_framebuffer_functions.h"
#include "platform/win32/wgl_pixel_format.h"
#include "platform/win32/windows_api.h"

struct OffscreenGLContext::Native {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;

    // What was current before, given back on destruction.
    HDC previousDc = nullptr;
    HGLRC previousContext = nullptr;
};

namespace {

constexpr wchar_t kWindowClass[] = L"ContouraOffscreenGL";

std::string SystemFailure(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "%lu", static_cast<unsigned long>(::GetLastError()));
    return std::string("No offscreen OpenGL: ") + step + " failed (system error " + code + ")";
}

HWND CreateHiddenWindow() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_OWNDC;  // the pixel format lives on the window's one DC
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    return registered
               ? ::CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP | WS_DISABLED, 0,
                                   0, 1, 1, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)
               : nullptr;
}

// Framebuffer objects are core from GL 3.0, and ARB_framebuffer_object brings the same names
// to older versions.
bool OffersFramebufferObjects() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    return (version && std::sscanf(version, "%d", &major) == 1 && major >= 3) ||
           HasGLExtension("GL_ARB_framebuffer_object");
}

std::string DriverText() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "unnamed") + ", OpenGL " +
           (version ? version : "of no version");
}

}  // namespace

OffscreenGLContext::OffscreenGLContext() = default;

OffscreenGLContext::~OffscreenGLContext() {
    Destroy();
}

bool OffscreenGLContext::Create(std::string& error) {
    Destroy();
    m_native = std::make_unique<Native>();
    Native& n = *m_native;
    n.previousDc = ::wglGetCurrentDC();
    n.previousContext = ::wglGetCurrentContext();
    n.window = CreateHiddenWindow();
    if (!n.window) {
        error = SystemFailure("CreateWindowEx");
        Destroy();
        return false;
    }
    n.dc = ::GetDC(n.window);
    if (SetViewPixelFormat(n.dc) == 0) {
        error = "No offscreen OpenGL: no pixel format of the system draws OpenGL into a window";
        Destroy();
        return false;
    }
    n.context = ::wglCreateContext(n.dc);
    if (!n.context) {
        error = SystemFailure("wglCreateContext");
        Destroy();
        return false;
    }
    if (!::wglMakeCurrent(n.dc, n.context)) {
        error = SystemFailure("wglMakeCurrent");
        Destroy();
        return false;
    }
    // The real lookup: a test's stand-in for a poorer driver is for the program's own
    // functions, not for the framebuffer it draws into.
    if (!OffersFramebufferObjects() || !LookUpFramebufferFunctions(RealGLProcAddress)) {
        error = "No offscreen OpenGL: the driver (" + DriverText() + ") lacks framebuffer objects";
        Destroy();
        return false;
    }
    return true;
}

std::string OffscreenGLContext::Renderer() const {
    const auto* renderer = m_native && m_native->context ? glGetString(GL_RENDERER) : nullptr;
    return renderer ? reinterpret_cast<const char*>(renderer) : "";
}

void OffscreenGLContext::Destroy() {
    if (!m_native) {
        return;
    }
    const Native& n = *m_native;
    if (n.context) {
        if (n.previousContext) {
            ::wglMakeCurrent(n.previousDc, n.previousContext);
        } else if (::wglGetCurrentContext() == n.context) {
            ::wglMakeCurrent(nullptr, nullptr);
        }
        ::wglDeleteContext(n.context);
    }
    if (n.window) {
        ::ReleaseDC(n.window, n.dc);
        ::DestroyWindow(n.window);
    }
    m_native.reset();
}
