// What every backend's dialogs share: routing messages through the message map, the
// framework's defaults, and reporting handlers that run out of memory.
#include "platform/dialog.h"

#include <new>

#include "platform/message_box.h"

CWnd* CDialog::GetDlgItem(int controlId) const {
    const auto found = m_controls.find(controlId);
    return found == m_controls.end() ? nullptr : found->second.get();
}

void CDialog::DetachControls() {
    for (auto& [id, control] : m_controls) {
        control->DetachSurface();
    }
    // Controls kept outside the id map need a pass of their own.
    for (auto& control : m_anonymousControls) {
        control->DetachSurface();
    }
}

std::intptr_t CDialog::SendMessage(const DialogMessage& message) {
    return Dispatch(message);
}

std::intptr_t CDialog::Dispatch(const DialogMessage& message) {
    PrepareForHandler();
    try {
        // The first matching entry wins, so order in the map matters. WM_COMMAND must also match
        // the control's id; other messages match on their number alone.
        for (const MessageMapEntry& entry : GetMessageMap()) {
            if (entry.message == message.message &&
                (message.message != WM_COMMAND || entry.controlId == message.controlId)) {
                return entry.handler(*this, message);
            }
        }
        return Default(message);
    } catch (const std::bad_alloc&) {
        // The failed allocation stops here instead of unwinding into whoever sent the message.
        ReportOutOfMemory();
        return 0;
    }
}

std::intptr_t CDialog::Default(const DialogMessage& message) {
    switch (message.message) {
        case WM_COMMAND:
            if (message.controlId == IDOK) {
                OnOK();
            } else if (message.controlId == IDCANCEL) {
                OnCancel();
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are dropped before comparing: 0xF063 & 0xFFF0 gives 0xF060, which
            // is SC_CLOSE.
            if ((message.wParam & SC_COMMAND_MASK) == SC_CLOSE) {
                // Goes back through the map so that a derived class's IDCANCEL entry also handles
                // closing; without one, the case above calls OnCancel.
                return Dispatch({WM_COMMAND, IDCANCEL});
            }
            return DefaultByWindowSystem(message);
        default:
            return DefaultByWindowSystem(message);
    }
}

bool CDialog::OnInitDialog() {
    return true;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnPaint() {
    // Calls Default, not Dispatch: a WM_PAINT handler that calls OnPaint would otherwise be
    // entered again without end.
    Default({WM_PAINT});
}

const MessageMap& CDialog::GetMessageMap() const {
    static const MessageMap empty;
    return empty;
}
