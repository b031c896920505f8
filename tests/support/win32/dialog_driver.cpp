// Driving dialogs of the Win32 backend: the messages a user's mouse and keys would bring,
// sent to the real windows, with the dialog manager's own loop running underneath.
#include "tests/support/dialog_driver.h"

#include "platform/win32/control_window.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/utf16.h"

namespace {

// The body RunModal runs once the modal loop has started; one at a time, as dialogs nest.
const std::function<void()>* g_body = nullptr;
CDialog* g_bodyDialog = nullptr;

void CALLBACK RunBody(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    CDialog& dialog = *g_bodyDialog;
    (*g_body)();
    if (IsShown(dialog)) {
        dialog.SendMessage({WM_COMMAND, IDCANCEL});
    }
}

// Handles the messages waiting for this thread, as a modal loop would: keys go through the
// dialog manager of the window they are for.
void DispatchWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root && IsDialogMessageW(root, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Whether input can reach the window: it and the dialog it lies in are enabled, as they are
// not while a box opened over the dialog takes the input.
bool TakesInput(HWND hwnd) {
    return hwnd && IsWindowEnabled(hwnd) && IsWindowEnabled(GetAncestor(hwnd, GA_ROOT));
}

}  // namespace

int RunModal(CDialog& dialog, const std::function<void()>& body) {
    const std::function<void()>* outerBody = g_body;
    CDialog* outerDialog = g_bodyDialog;
    g_body = &body;
    g_bodyDialog = &dialog;
    // A thread timer's callback runs inside whichever message loop is running: the dialog's.
    SetTimer(nullptr, 0, 0, RunBody);
    const int result = dialog.DoModal();
    g_body = outerBody;
    g_bodyDialog = outerDialog;
    return result;
}

void ClickControl(CDialog& dialog, int controlId) {
    HWND control = HandleOf(dialog.GetDlgItem(controlId));
    if (!TakesInput(control)) {
        return;
    }
    RECT area{};
    GetClientRect(control, &area);
    const LPARAM centre = MAKELPARAM((area.right - area.left) / 2, (area.bottom - area.top) / 2);
    // A button is pressed on the way down and clicked on the way up, over it.
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    SendMessageW(control, WM_LBUTTONUP, 0, centre);
    DispatchWaitingMessages();
}

void ProcessEventsFor(int milliseconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        DispatchWaitingMessages();
    }
}

void PressKey(CDialog& dialog, DialogKey key) {
    HWND window = HandleOf(&dialog);
    if (!TakesInput(window)) {
        return;
    }
    HWND focus = GetFocus();
    if (!focus || GetAncestor(focus, GA_ROOT) != window) {
        focus = window;
    }
    const WPARAM virtualKey = key == DialogKey::Enter ? VK_RETURN : VK_ESCAPE;
    PostMessageW(focus, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(focus, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
    DispatchWaitingMessages();
}

bool IsShown(const CDialog& dialog) {
    HWND window = HandleOf(&dialog);
    return window && IsWindowVisible(window);
}

std::vector<SystemMenuItem> SystemMenuItems(CDialog& dialog) {
    std::vector<SystemMenuItem> items;
    HMENU menu = GetSystemMenu(HandleOf(&dialog), FALSE);
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int index = 0; index < count; ++index) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        wchar_t text[256] = {};
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text));
        GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            items.push_back({"-", 0});
        } else {
            items.push_back({Utf8(text), info.wID});
        }
    }
    return items;
}

void ChooseFromSystemMenu(CDialog& dialog, unsigned commandId) {
    // What the menu's loop posts once the user chose the item.
    PostMessageW(HandleOf(&dialog), WM_SYSCOMMAND, commandId, 0);
    DispatchWaitingMessages();
}
