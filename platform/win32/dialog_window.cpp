#include "platform/win32/dialog_window.h"

#include <new>

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/win32/control_window.h"

namespace {

// A dialog whose template sits at 0, 0 opens centred on its owner; the dialog manager has
// already centred it on the screen (DS_CENTER) for a dialog without one.
void CentreOnOwner(HWND hwnd) {
    HWND owner = GetWindow(hwnd, GW_OWNER);
    RECT area{}, frame{};
    if (!owner || !GetWindowRect(owner, &area) || !GetWindowRect(hwnd, &frame)) {
        return;
    }
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int x = (area.left + area.right - width) / 2;
    const int y = (area.top + area.bottom - height) / 2;
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

INT_PTR CALLBACK DialogWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        return InitDialog(*dialog, hwnd);
    }
    auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!dialog || !dialog->m_window) {
        return FALSE;
    }
    return dialog->m_window->Handle(message, wParam, lParam);
}

INT_PTR DialogWindow::InitDialog(CDialog& dialog, HWND hwnd) {
    dialog.m_window = std::make_unique<DialogWindow>(dialog, hwnd);
    dialog.CreateWindowFromTemplate();
    bool focusFirstTabStop = false;
    try {
        focusFirstTabStop = dialog.OnInitDialog();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    }
    if (!dialog.m_ended) {
        CentreOnOwner(hwnd);
    }
    // TRUE: the dialog manager gives the focus to the first tab stop.
    return focusFirstTabStop ? TRUE : FALSE;
}

INT_PTR DialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handlers may open boxes whose message loops bring this window's messages again.
    const UINT outerMessage = m_handling;
    const bool outerDefault = m_defaultRequested;
    m_handling = message;
    m_defaultRequested = false;
    const INT_PTR result = Route(message, wParam, lParam);
    const bool handled = !m_defaultRequested;
    m_handling = outerMessage;
    m_defaultRequested = outerDefault;
    if (!handled) {
        return FALSE;
    }
    // The dialog manager takes most results from DWLP_MSGRESULT; WM_QUERYDRAGICON's is the
    // procedure's own return value.
    if (message == WM_QUERYDRAGICON) {
        return result;
    }
    SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR DialogWindow::Route(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // Buttons, Enter and Escape; other notifications carry nothing for the program.
            if (HIWORD(wParam) != BN_CLICKED) {
                RequestDefault();
                return 0;
            }
            return m_owner.Dispatch({WM_COMMAND, LOWORD(wParam)});
        case WM_SYSCOMMAND:
            return m_owner.Dispatch({WM_SYSCOMMAND, 0, wParam, lParam});
        case WM_TIMER:
            return m_owner.Dispatch({WM_TIMER, 0, wParam});
        case WM_PAINT:
        case WM_QUERYDRAGICON:
            return m_owner.Dispatch({message});
        case WM_DROPFILES: {
            const auto drop = reinterpret_cast<HDROP>(wParam);
            m_owner.Dispatch({WM_DROPFILES, 0, wParam});
            DragFinish(drop);
            return 0;
        }
        case WM_DESTROY:
            // The children go with the window.
            m_owner.DetachControls();
            RequestDefault();
            return 0;
        default:
            RequestDefault();
            return 0;
    }
}
