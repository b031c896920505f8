// The Win32 window behind a CDialog, created from the dialog's template resource. Internal to
// the platform layer; tests may use it to reach the real window.
#pragma once

#include "platform/win32/windows_api.h"

class CDialog;

class DialogWindow {
public:
    DialogWindow(CDialog& owner, HWND hwnd) : m_owner(owner), m_hwnd(hwnd) {}
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    CDialog& Owner() const { return m_owner; }
    HWND Handle() const { return m_hwnd; }

private:
    CDialog& m_owner;
    HWND m_hwnd;
};

// The dialog's window; null for a null dialog or outside its modal run.
HWND HandleOf(const CDialog* dialog);
