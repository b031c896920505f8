/*
 * Carries out the CWnd and CMenu calls on native Windows handles. Each CWnd call on the control
 * looks its handle up through HandleOf and, without one, does nothing or returns a neutral value
 * such as false, BST_UNCHECKED or an empty text or rectangle. CMenu also keeps its own list of
 * items beside the native menu.
 */
#include "platform/window.h"

#include "platform/win32/control_window.h"
#include "platform/win32/gl_surface.h"
#include "platform/win32/utf16.h"

CWnd::CWnd(int id, ControlKind kind, std::unique_ptr<Native> native)
    : m_id(id), m_kind(kind), m_native(std::move(native)) {}

CWnd::~CWnd() = default;

void CWnd::EnableWindow(bool enable) {
    if (HWND hwnd = HandleOf(this)) {
        ::EnableWindow(hwnd, enable ? TRUE : FALSE);
    }
}

bool CWnd::IsWindowEnabled() const {
    HWND hwnd = HandleOf(this);
    return hwnd && ::IsWindowEnabled(hwnd);
}

void CWnd::SetCheck(int state) {
    if (HWND hwnd = HandleOf(this)) {
        ::SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    }
}

int CWnd::GetCheck() const {
    HWND hwnd = HandleOf(this);
    return hwnd ? static_cast<int>(::SendMessageW(hwnd, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

std::string CWnd::GetWindowText() const {
    HWND hwnd = HandleOf(this);
    if (!hwnd) {
        return {};
    }
    // One more than the length, for the NUL that GetWindowTextW writes: "OK" needs 3. The call
    // returns the characters copied without the NUL, and the second resize cuts the text to that.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

Rect CWnd::GetClientRect() const {
    RECT client{};
    HWND hwnd = HandleOf(this);
    if (!hwnd || !::GetClientRect(hwnd, &client)) {
        return {};
    }
    return {client.left, client.top, client.right, client.bottom};
}

Rect CWnd::GetClientRectInDevicePixels() const {
    // The program leaves scaling to the system, which shows it a screen of 96 DPI: its pixels
    // are the device's as far as GL is concerned.
    if (m_surface && HandleOf(this)) {
        return m_surface->PixelRect();
    }
    return GetClientRect();
}

// The surface lets go of the control first, then the handle is forgotten. m_native itself must
// exist and stays.
void CWnd::DetachSurface() {
    if (m_surface) {
        m_surface->DetachFromControl();
    }
    m_native->hwnd = nullptr;
}

// Defaulted here because unique_ptr needs the complete Native type to delete it.
CMenu::CMenu() = default;
CMenu::CMenu(std::unique_ptr<Native> native) : m_native(std::move(native)) {}
CMenu::~CMenu() = default;
CMenu::CMenu(CMenu&&) noexcept = default;
CMenu& CMenu::operator=(CMenu&&) noexcept = default;

void CMenu::AppendMenu(unsigned flags, unsigned id, std::string text) {
    if (m_native && m_native->menu) {
        const std::wstring wide = Utf16(text);
        ::AppendMenuW(m_native->menu, flags, id, (flags & MF_SEPARATOR) ? nullptr : wide.c_str());
    }
    // Recorded even without a native menu. The text is moved last, after its UTF-16 copy was made.
    m_items.push_back({flags, id, std::move(text)});
}
