// Painting a dialog inside its WM_PAINT handler.
#pragma once

#include <memory>

#include "platform/icon.h"

class CDialog;

class CPaintDC {
public:
    // Opens painting on the dialog; does nothing outside a WM_PAINT.
    explicit CPaintDC(CDialog& dialog);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    // Draws the icon at its standard size with its top-left corner at x, y.
    void DrawIcon(int x, int y, HICON icon);

    // The window system's painting state, which each backend defines.
    struct Native;

private:
    std::unique_ptr<Native> m_native;  // null outside a WM_PAINT
};
