// The Win32 window behind a dialog control.
#pragma once

#include "platform/win32/windows_api.h"
#include "platform/window.h"

struct CWnd::Native {
    HWND hwnd = nullptr;  // null once the dialog's window is gone
};

// The control's window; null for a null control or once the dialog's window is gone.
inline HWND HandleOf(const CWnd* control) {
    return control ? control->GetNative().hwnd : nullptr;
}

struct CMenu::Native {
    HMENU menu = nullptr;  // the dialog's system menu
};
