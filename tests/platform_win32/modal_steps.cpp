/*
 * Walks modal windows through a list of steps while the call that opened them is still blocking. A
 * thread timer, dispatched by the window's own message loop, hands the visible, enabled dialog to
 * the next step, so the object has to exist before the blocking call. Ticks reach it through one
 * global, which allows one such object at a time.
 */
#include "tests/platform_win32/modal_steps.h"

#include "platform/win32/utf16.h"
#include "tests/support/dialog_driver.h"

namespace {

// In milliseconds: often enough that a test spends little time waiting for its box.
constexpr UINT kTickPeriod = 20;

ModalSteps* g_running = nullptr;

BOOL CALLBACK TakeTopDialog(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // The enabled check passes over a dialog that its own box has disabled, so the step gets the
    // box.
    if (std::wstring_view(className) == L"#32770" && IsWindowVisible(window) &&
        IsWindowEnabled(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The text control of a box, found by its kind: the system's ids for it differ between
// Windows and Wine.
BOOL CALLBACK TakeTextControl(HWND child, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (CompareStringOrdinal(className, -1, L"Static", -1, TRUE) == CSTR_EQUAL &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON &&
        GetWindowTextLengthW(child) > 0) {
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

ModalSteps::ModalSteps(std::vector<ModalStep> steps) : m_steps(std::move(steps)) {
    g_running = this;
    m_stepSince = GetTickCount64();
    m_timer = SetTimer(nullptr, 0, kTickPeriod, &ModalSteps::Tick);
}

ModalSteps::~ModalSteps() {
    KillTimer(nullptr, m_timer);
    g_running = nullptr;
}

void CALLBACK ModalSteps::Tick(HWND, UINT, UINT_PTR, DWORD) {
    // A step that runs messages itself could be started again by a tick, as m_next moves only
    // after it returns.
    if (g_running && !g_running->m_inStep) {
        g_running->Advance();
    }
}

void ModalSteps::Advance() {
    HWND window = ModalWindow();
    if (!window) {
        return;
    }
    // A window beyond the last step, or after a failure, is cancelled so that the blocked call
    // returns and the test fails instead of hanging.
    if (Done() || m_failed) {
        m_failed = true;
        EndDialog(window, IDCANCEL);
        return;
    }
    m_inStep = true;
    const bool stepDone = m_steps[m_next](window);
    m_inStep = false;
    if (stepDone) {
        ++m_next;
        m_stepSince = GetTickCount64();
    } else if (GetTickCount64() - m_stepSince > static_cast<ULONGLONG>(kWaitDeadlineMs)) {
        // A step that has not done its part by the deadline never will.
        m_failed = true;
    }
}

HWND ModalWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeTopDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    return Utf8(text);
}

std::string BoxText(HWND box) {
    HWND text = nullptr;
    EnumChildWindows(box, TakeTextControl, reinterpret_cast<LPARAM>(&text));
    return text ? WindowText(text) : std::string();
}

void PressButton(HWND dialog, int buttonId) {
    // Posted, not sent: a click may open another box, and a send would return only once that
    // closed, with m_inStep holding back the step meant to answer it.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, buttonId)));
}
