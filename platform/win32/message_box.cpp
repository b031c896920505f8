/*
 * Shows a message over the main window and returns the button pressed, or, when an answerer is
 * installed, passes it a record of the message and returns its reply instead.
 */
#include "platform/message_box.h"

#include "platform/application.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

namespace {

MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

}  // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    Answerer() = std::move(answerer);
}

int AfxMessageBox(std::string_view text, unsigned type) {
    HWND owner = HandleOf(AfxGetMainWnd());
    MessageBoxRecord record{std::string(text), AfxGetAppName(), type, owner != nullptr};
    // An empty answerer tests false, so setting one brings the system's box back.
    if (const MessageBoxAnswerer& answerer = Answerer()) {
        return answerer(record);
    }

    const int pressed =
        MessageBoxW(owner, Utf16(record.text).c_str(), Utf16(record.caption).c_str(), type);
    // A box the system could not show (0) answers as its safe button does.
    if ((type & MB_TYPEMASK) == MB_YESNO) {
        // A result of 0 is not IDYES, so it becomes IDNO.
        return pressed == IDYES ? IDYES : IDNO;
    }
    return IDOK;
}

void ReportOutOfMemory() {
    AfxMessageBox("Out of memory.", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}
