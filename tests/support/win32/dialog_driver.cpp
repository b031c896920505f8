// Driving dialogs of the Win32 backend: the messages a user's mouse and keys would bring,
// sent to the real windows, with the dialog manager's own loop running underneath.
#include "tests/support/dialog_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/control_window.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/utf16.h"

namespace {

// The body RunModal runs once the modal loop has started; one at a time, as dialogs nest.
const std::function<void()>* g_body = nullptr;
CDialog* g_bodyDialog = nullptr;
ULONGLONG g_bodyDeadline = 0;

// The dialog manager shows a dialog once its loop first runs out of messages; the body waits
// for that, as a user would, up to the deadline.
void CALLBACK RunBody(HWND, UINT, UINT_PTR timer, DWORD) {
    CDialog& dialog = *g_bodyDialog;
    if (!IsShown(dialog)) {
        if (GetTickCount64() >= g_bodyDeadline) {
            KillTimer(nullptr, timer);
            ADD_FAILURE() << "the dialog was not shown within " << kWaitDeadlineMs << " ms";
            dialog.SendMessage({WM_COMMAND, IDCANCEL});
        }
        return;
    }
    KillTimer(nullptr, timer);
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

// Posts a key's press and release to the window with the focus in the top-level window, or to
// that window itself, as the keyboard would.
void PostKey(HWND topLevel, WPARAM virtualKey) {
    HWND focus = GetFocus();
    if (!focus || GetAncestor(focus, GA_ROOT) != topLevel) {
        focus = topLevel;
    }
    PostMessageW(focus, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(focus, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    return Utf8(text);
}

// The visible, enabled top-level window of this thread that the owner owns: the box or dialog
// that takes the input while the owner is disabled.
HWND WindowTakingInputFrom(HWND owner) {
    struct Search {
        HWND owner, found;
    } search{owner, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(parameter);
            if (GetWindow(window, GW_OWNER) == search.owner && IsWindowVisible(window) &&
                IsWindowEnabled(window)) {
                search.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The texts of a window's static controls but icons, in the order of its children.
void AppendStaticTexts(HWND window, std::vector<std::string>& texts) {
    EnumChildWindows(
        window,
        [](HWND child, LPARAM parameter) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(child, className, 16);
            if (CompareStringOrdinal(className, -1, L"Static", -1, TRUE) == CSTR_EQUAL &&
                (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON &&
                GetWindowTextLengthW(child) > 0) {
                reinterpret_cast<std::vector<std::string>*>(parameter)->push_back(
                    WindowText(child));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
}

// A modal window being waited for, while TextsOfModalOpenedBy runs.
struct ModalReading {
    HWND owner = nullptr;
    std::vector<std::string> texts;
    ULONGLONG deadline = 0;
    UINT_PTR timer = 0;
    HWND answered = nullptr;  // the window Enter was sent to
    ULONGLONG answeredAt = 0;
};
ModalReading* g_reading = nullptr;

// In milliseconds: how often the window is looked for.
constexpr UINT kReadingTickPeriod = 20;

// Runs inside the modal window's own loop, which dispatches the thread's timers: looks for the
// window until it comes, reads it and presses Enter; if it is still open at the deadline after
// that, closes it, so that its loop ends.
void CALLBACK ReadModalWindow(HWND, UINT, UINT_PTR, DWORD) {
    ModalReading& reading = *g_reading;
    const ULONGLONG now = GetTickCount64();
    if (reading.answered) {
        if (!IsWindow(reading.answered) || !IsWindowVisible(reading.answered)) {
            KillTimer(nullptr, reading.timer);
            reading.timer = 0;
        } else if (now >= reading.answeredAt + kWaitDeadlineMs) {
            KillTimer(nullptr, reading.timer);
            reading.timer = 0;
            ADD_FAILURE() << "\"" << WindowText(reading.answered)
                          << "\" was still open after Enter; closed it";
            PostMessageW(reading.answered, WM_COMMAND, IDCANCEL, 0);
        }
        return;
    }
    HWND modal = WindowTakingInputFrom(reading.owner);
    if (!modal) {
        if (now >= reading.deadline) {
            KillTimer(nullptr, reading.timer);
            reading.timer = 0;
            ADD_FAILURE() << "no modal window came within " << kWaitDeadlineMs << " ms";
        }
        return;
    }
    reading.texts.push_back(WindowText(modal));
    AppendStaticTexts(modal, reading.texts);
    PostKey(modal, VK_RETURN);
    reading.answered = modal;
    reading.answeredAt = now;
}

}  // namespace

int RunModal(CDialog& dialog, const std::function<void()>& body) {
    const std::function<void()>* outerBody = g_body;
    CDialog* outerDialog = g_bodyDialog;
    const ULONGLONG outerDeadline = g_bodyDeadline;
    g_body = &body;
    g_bodyDialog = &dialog;
    g_bodyDeadline = GetTickCount64() + kWaitDeadlineMs;
    // A thread timer's callback runs inside whichever message loop is running: the dialog's.
    SetTimer(nullptr, 0, 10, RunBody);
    const int result = dialog.DoModal();
    g_body = outerBody;
    g_bodyDialog = outerDialog;
    g_bodyDeadline = outerDeadline;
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

bool ProcessEventsUntil(const std::function<bool()>& done, int deadlineMs) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(deadlineMs);
    // In milliseconds: how long to wait for messages before looking again.
    constexpr ULONGLONG kLookEvery = 10;
    for (ULONGLONG now = GetTickCount64(); !done(); now = GetTickCount64()) {
        if (now >= end) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE,
                                  static_cast<DWORD>(std::min(end - now, kLookEvery)), QS_ALLINPUT);
        DispatchWaitingMessages();
    }
    return true;
}

void PressKey(CDialog& dialog, DialogKey key) {
    HWND window = HandleOf(&dialog);
    if (!TakesInput(window)) {
        return;
    }
    PostKey(window, key == DialogKey::Enter ? VK_RETURN : VK_ESCAPE);
    DispatchWaitingMessages();
}

bool IsShown(const CDialog& dialog) {
    HWND window = HandleOf(&dialog);
    return window && IsWindowVisible(window);
}

void ClickCloseButton(CDialog& dialog) {
    HWND window = HandleOf(&dialog);
    if (!TakesInput(window)) {
        return;
    }
    // What the default handling of a click on the caption's close button sends.
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    DispatchWaitingMessages();
}

void FocusControl(CDialog& dialog, int controlId) {
    // As Tab moves it, so that the dialog manager also moves the default button.
    SendMessageW(HandleOf(&dialog), WM_NEXTDLGCTL,
                 reinterpret_cast<WPARAM>(HandleOf(dialog.GetDlgItem(controlId))), TRUE);
    DispatchWaitingMessages();
}

bool HasFocus(const CDialog& dialog, int controlId) {
    HWND control = HandleOf(dialog.GetDlgItem(controlId));
    HWND window = HandleOf(&dialog);
    if (!control || !window) {
        return false;
    }
    // A dialog that another program's window made inactive keeps its focus to itself until it
    // is active again, as the dialog manager saves and restores it: activate it in this thread.
    if (GetActiveWindow() != window && IsWindowEnabled(window)) {
        SetActiveWindow(window);
    }
    return GetFocus() == control;
}

double DevicePixelRatio(const CWnd& control) {
    // The window system scales a program by its dots per inch against the usual 96.
    return GetDpiForWindow(HandleOf(&control)) / 96.0;
}

bool IsGLContextCurrent() {
    return wglGetCurrentContext() != nullptr;
}

std::vector<std::string> TextsOfModalOpenedBy(CDialog& dialog, const std::function<void()>& open) {
    ModalReading reading;
    reading.owner = HandleOf(&dialog);
    reading.deadline = GetTickCount64() + kWaitDeadlineMs;
    ModalReading* outerReading = g_reading;
    g_reading = &reading;
    reading.timer = SetTimer(nullptr, 0, kReadingTickPeriod, ReadModalWindow);
    open();
    if (reading.timer) {
        KillTimer(nullptr, reading.timer);
    }
    g_reading = outerReading;
    return reading.texts;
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
