/*
 * Puts a GL window over a control and binds a surface and a context as the pair that is drawn
 * with. GetDC makes the control's surface, CreateRenderContext makes a context for its pixel
 * format, MakeCurrent binds the two, and SwapBuffers shows a frame of the bound surface. One
 * shared record holds that pair. Destroying a surface or deleting a context through
 * DeleteRenderContext clears the record first if it names them, and detaching moves the bound
 * context to a replacement window or unbinds it.
 */
#include "platform/gl_window.h"

#include "platform/gl.h"

#include <utility>

#include "platform/gl_proc_address.h"
#include "platform/win32/control_window.h"
#include "platform/win32/gl_surface.h"
#include "platform/win32/wgl_pixel_format.h"

namespace {

constexpr wchar_t kSurfaceClass[] = L"ContouraGLSurface";

struct CurrentBinding {
    GLSurface* surface = nullptr;
    GLRenderContext* context = nullptr;
};

// One record serves the whole process, while WGL keeps a current context per thread, so the
// functions that use it belong on one thread.
CurrentBinding& Current() {
    static CurrentBinding current;
    return current;
}

LRESULT CALLBACK SurfaceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;  // the control's clicks and drops are the dialog's
        case WM_ERASEBKGND:
            return 1;  // every frame covers the whole window
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint and EndPaint run even with no surface stored, as they validate the
            // window; otherwise WM_PAINT would keep coming.
            HDC dc = ::BeginPaint(window, &paint);
            if (const auto* surface = reinterpret_cast<const GLSurface*>(
                    ::GetWindowLongPtrW(window, GWLP_USERDATA))) {
                surface->Repaint(dc);
            }
            ::EndPaint(window, &paint);
            return 0;
        }
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateSurfaceWindow(HWND parent, DWORD style, int width, int height) {
    // Registration is tried once, on the first call; if it fails, later calls return null too.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = SurfaceWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kSurfaceClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) {
        return nullptr;
    }
    // Without a parent the window is top-level, and the tool-window style keeps it off the
    // taskbar.
    return ::CreateWindowExW(parent ? 0 : WS_EX_TOOLWINDOW, kSurfaceClass, L"", style, 0, 0, width,
                             height, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// Whether GL drawn on a child window stays off the screen, as under Wine 8 (gl_surface.h).
bool ChildWindowsHideGL() {
    static const bool wine = [] {
        HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
    }();
    return wine;
}

// The timer paces the frames; a swap need not wait for the screen.
void SwapWithoutWaiting() {
    using SwapInterval = BOOL(WINAPI*)(int);
    // The lookup answers null unless a context is current, so this has to follow a successful
    // wglMakeCurrent.
    if (const auto setInterval =
            reinterpret_cast<SwapInterval>(RealGLProcAddress("wglSwapIntervalEXT"))) {
        setInterval(0);
    }
}

}  // namespace

GLSurface::GLSurface(HWND control) {
    RECT client{};
    ::GetClientRect(control, &client);
    m_view = CreateSurfaceWindow(
        control, WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
        client.right, client.bottom);
    // The members keep their defaults here, so HasPixelFormat is false and Present refuses.
    if (!m_view) {
        return;
    }
    ::SetWindowLongPtrW(m_view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_window = ChildWindowsHideGL() ? CreateSurfaceWindow(nullptr, WS_POPUP | WS_DISABLED,
                                                          client.right, client.bottom)
                                    : m_view;
    m_dc = m_window ? ::GetDC(m_window) : nullptr;
    m_pixelFormat = SetViewPixelFormat(m_dc);
}

GLSurface::~GLSurface() {
    // Unbinding comes first, while the window and device context that GL draws into are still
    // held.
    if (Current().surface == this) {
        MakeCurrent(nullptr, nullptr);
    }
    if (m_window) {
        ::ReleaseDC(m_window, m_dc);
    }
    // A view whose control went without a detach has already gone with it.
    if (m_view && ::IsWindow(m_view)) {
        ::DestroyWindow(m_view);
    }
    if (m_window && m_window != m_view) {
        ::DestroyWindow(m_window);
    }
}

Rect GLSurface::PixelRect() const {
    RECT client{};
    if (!m_window || !::GetClientRect(m_window, &client)) {
        return Rect{};
    }
    return Rect{0, 0, client.right, client.bottom};
}

void GLSurface::DetachFromControl() {
    if (!m_view) {
        return;
    }
    // With m_view null, Present takes the swap path from now on, and the cleared frame leaves
    // Repaint nothing to draw.
    HWND view = std::exchange(m_view, nullptr);
    m_frame.clear();
    // GL already has a hidden window of its own, so its device context and the binding stay
    // untouched.
    if (m_window != view) {
        ::DestroyWindow(view);
        return;
    }
    // GL drew into the view: its pixel format and the context move to a hidden window.
    const Rect pixels = PixelRect();
    HWND hidden = CreateSurfaceWindow(nullptr, WS_POPUP | WS_DISABLED, pixels.right, pixels.bottom);
    HDC hiddenDc = hidden ? ::GetDC(hidden) : nullptr;
    // WGL binds a context only to a device context of the same pixel format, so the view's format
    // number is reused rather than chosen anew.
    const bool usable = hiddenDc && SetChosenPixelFormat(hiddenDc, m_pixelFormat);
    const CurrentBinding& current = Current();
    if (current.surface == this && current.context) {
        // The context moves before the view is destroyed; if it cannot, it is unbound.
        if (!usable || !::wglMakeCurrent(hiddenDc, current.context->Handle())) {
            MakeCurrent(nullptr, nullptr);
        }
    }
    ::ReleaseDC(view, m_dc);
    ::DestroyWindow(view);
    m_window = usable ? hidden : nullptr;
    m_dc = usable ? hiddenDc : nullptr;
    // With no usable replacement the surface stays as an empty object: Present and MakeCurrent
    // return false, and CreateRenderContext returns null.
    if (!usable) {
        m_pixelFormat = 0;
        if (hidden) {
            ::ReleaseDC(hidden, hiddenDc);
            ::DestroyWindow(hidden);
        }
    }
}

bool GLSurface::Present() {
    if (!m_dc) {
        return false;
    }
    const bool shown =
        m_view && m_view != m_window ? PresentThroughGdi() : ::SwapBuffers(m_dc) != FALSE;
    if (shown) {
        ++m_framesShown;
    }
    return shown;
}

bool GLSurface::PresentThroughGdi() {
    const Rect pixels = PixelRect();
    if (pixels.right < 1 || pixels.bottom < 1) {
        // An empty client area counts as a shown frame, so Present still adds one to its count.
        return true;
    }
    m_frame.resize(std::size_t{4} * pixels.right * pixels.bottom);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows must be packed as m_frame is sized. With an alignment of 8 left by the program, a row
    // of 3 pixels, 12 bytes, would take 16 and run past the buffer. The program's value is put
    // back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, pixels.right, pixels.bottom, GL_BGRA, GL_UNSIGNED_BYTE, m_frame.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    m_frameWidth = pixels.right;
    m_frameHeight = pixels.bottom;
    HDC viewDc = ::GetDC(m_view);
    Repaint(viewDc);
    ::ReleaseDC(m_view, viewDc);
    // GDI may batch drawing calls; flushing carries them out now, and its result becomes
    // Present's.
    return ::GdiFlush() != FALSE;
}

void GLSurface::Repaint(HDC target) const {
    if (m_frame.empty()) {
        return;
    }
    BITMAPINFO bitmap{};
    bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
    bitmap.bmiHeader.biWidth = m_frameWidth;
    bitmap.bmiHeader.biHeight = m_frameHeight;  // positive: bottom row first, as GL reads
    bitmap.bmiHeader.biPlanes = 1;
    bitmap.bmiHeader.biBitCount = 32;
    // In this 32-bit format GDI ignores the fourth byte, so the alpha GL wrote has no effect.
    bitmap.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(target, 0, 0, m_frameWidth, m_frameHeight, 0, 0, 0, m_frameHeight,
                        m_frame.data(), &bitmap, DIB_RGB_COLORS);
}

GLRenderContext::~GLRenderContext() {
    ::wglDeleteContext(m_context);
}

GLSurface* GetDC(CWnd* control) {
    HWND window = HandleOf(control);
    if (!window) {
        return nullptr;
    }
    // Later calls return the same surface, even one that got no pixel format.
    if (!control->m_surface) {
        control->m_surface = std::make_unique<GLSurface>(window);
    }
    return control->m_surface.get();
}

void ReleaseDC(CWnd* control, GLSurface* surface) {
    // This destroys the surface, not just its device context; a surface that is not this control's
    // is left alone.
    if (control && surface && control->m_surface.get() == surface) {
        control->m_surface.reset();
    }
}

GLRenderContext* CreateRenderContext(GLSurface* surface) {
    if (!surface || !surface->HasPixelFormat()) {
        return nullptr;
    }
    HGLRC context = ::wglCreateContext(surface->DC());
    return context ? new GLRenderContext(context) : nullptr;
}

bool MakeCurrent(GLSurface* surface, GLRenderContext* context) {
    CurrentBinding& current = Current();
    if (!surface && !context) {
        // Another context made current since (an offscreen one) stays current.
        if (current.context && ::wglGetCurrentContext() == current.context->Handle()) {
            ::wglMakeCurrent(nullptr, nullptr);
        }
        current = {};
        return true;
    }
    if (!surface || !context || !surface->DC() ||
        !::wglMakeCurrent(surface->DC(), context->Handle())) {
        // Passing just one null also ends here, and the record keeps the earlier pair.
        return false;
    }
    current = {surface, context};
    // Done once per context, so a viewport the program sets later survives rebinding.
    if (!context->m_firstUseDone) {
        // As the desktop's GL does for a new context, and as the Qt backend sets it.
        const Rect pixels = surface->PixelRect();
        glViewport(0, 0, pixels.right, pixels.bottom);
        SwapWithoutWaiting();
        context->m_firstUseDone = true;
    }
    return true;
}

void DeleteRenderContext(GLRenderContext* context) {
    // Unbinding reads the context's handle, so it must precede the delete.
    if (context && Current().context == context) {
        MakeCurrent(nullptr, nullptr);
    }
    delete context;
}

bool SwapBuffers(GLSurface* surface) {
    const CurrentBinding& current = Current();
    // PresentThroughGdi reads pixels from whichever context is current, so a surface outside the
    // recorded pair is refused.
    if (!surface || current.surface != surface || !current.context) {
        return false;
    }
    return surface->Present();
}

unsigned long long FramesShown(const GLSurface* surface) {
    return surface ? surface->FramesShown() : 0;
}

void RestoreCurrentGLContext() {
    const CurrentBinding& current = Current();
    // The device context is asked of the surface afresh, so after a detach it is the hidden
    // window's.
    if (current.context && ::wglGetCurrentContext() != current.context->Handle()) {
        ::wglMakeCurrent(current.surface->DC(), current.context->Handle());
    }
}
