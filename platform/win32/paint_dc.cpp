/*
 * Holds a BeginPaint and EndPaint pair open for the object's lifetime, but only when the dialog's
 * window is handling WM_PAINT at construction. Otherwise m_native stays null, and drawing and
 * destruction do nothing.
 */
#include "platform/paint_dc.h"

#include "platform/dialog.h"
#include "platform/win32/dialog_window.h"

struct CPaintDC::Native {
    HWND hwnd = nullptr;
    PAINTSTRUCT paint{};
    HDC dc = nullptr;
};

CPaintDC::CPaintDC(CDialog& dialog) {
    DialogWindow* window = dialog.Window();
    if (window && window->IsHandling(WM_PAINT)) {
        m_native = std::make_unique<Native>();
        m_native->hwnd = window->Handle();
        m_native->dc = BeginPaint(m_native->hwnd, &m_native->paint);
    }
}

CPaintDC::~CPaintDC() {
    if (m_native) {
        EndPaint(m_native->hwnd, &m_native->paint);
    }
}

void CPaintDC::DrawIcon(int x, int y, HICON icon) {
    if (m_native && m_native->dc && icon) {
        ::DrawIcon(m_native->dc, x, y, icon);
    }
}
