// The Win32 window behind a CDialog, created by the dialog manager from the dialog's template
// resource (or, for dialogs without one, from its template data); its dialog procedure turns
// the window's messages into dialog messages. Internal to the platform layer; tests may use it
// to reach the real window.
#pragma once

#include "platform/win32/windows_api.h"

class CDialog;

class DialogWindow {
public:
    DialogWindow(CDialog& owner, HWND hwnd) : m_owner(owner), m_hwnd(hwnd) {}
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    HWND Handle() const { return m_hwnd; }

    // The dialog procedure of every CDialog; WM_INITDIALOG's lParam is the CDialog.
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // True while the window's message of this kind is being handled, the innermost one.
    bool IsHandling(UINT message) const { return m_handling == message; }

    // Leaves the message being handled to the dialog manager's own handling as well.
    void RequestDefault() { m_defaultRequested = true; }

    // The system menu that CDialog::GetSystemMenu hands out, once bound to the window's own.
    bool m_systemMenuBound = false;

private:
    static INT_PTR InitDialog(CDialog& dialog, HWND hwnd);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Route(UINT message, WPARAM wParam, LPARAM lParam);

    CDialog& m_owner;
    HWND m_hwnd;
    UINT m_handling = 0;  // the window message being handled, 0 between messages
    bool m_defaultRequested = false;
};

// The dialog's window; null for a null dialog or outside its modal run.
HWND HandleOf(const CDialog* dialog);
