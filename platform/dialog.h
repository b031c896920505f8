// Modal dialogs built from a template: the framework creates the window and its controls,
// calls OnInitDialog, shows the dialog and routes its messages through the message map until
// EndDialog. Handlers run one at a time on the user-interface thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/dialog_template.h"
#include "platform/icon.h"
#include "platform/message_map.h"
#include "platform/window.h"

class DialogWindow;

class CDialog {
public:
    explicit CDialog(const DialogTemplate& dialogTemplate);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally; returns the code given to EndDialog. The window is gone when
    // this returns.
    int DoModal();

    // Ends the modal run with this result.
    void EndDialog(int result);

    // The control with this id; null when the template has none.
    CWnd* GetDlgItem(int controlId) const;

    // Sends WM_TIMER with this id every period until the window is destroyed.
    bool SetTimer(std::uintptr_t timerId, int periodMs);

    // The dialog's system menu; null before the window exists.
    CMenu* GetSystemMenu();

    // Caption and taskbar icon.
    void SetIcon(HICON icon, bool bigIcon);

    // True while the dialog is minimised.
    bool IsIconic() const;

    // The dialog's client area in pixels.
    Rect GetClientRect() const;

    // Routes a message as if the window system had sent it: through the message map, else
    // the default path. Handlers that run out of memory are reported and the message counts
    // as handled.
    std::intptr_t SendMessage(const DialogMessage& message);

    // The window behind the dialog, for the platform layer and tests; null outside DoModal.
    DialogWindow* Window() const { return m_window.get(); }

protected:
    // Called once after the window and its controls exist and before the dialog shows.
    // Returning true gives the keyboard focus to the first tab stop.
    virtual bool OnInitDialog();

    // IDOK without a handler: ends the dialog with IDOK.
    virtual void OnOK();

    // IDCANCEL without a handler: ends the dialog with IDCANCEL.
    virtual void OnCancel();

    // The framework's default painting.
    void OnPaint();

    // The message map of the derived class; a dialog with none routes everything by default.
    virtual const MessageMap& GetMessageMap() const;

    // The framework's handling of a message no entry claimed.
    std::intptr_t Default(const DialogMessage& message);

private:
    friend class DialogWindow;

    void CreateWindowFromTemplate();
    void DestroyWindow();
    // The window and its controls are going: each control lets go of it.
    void DetachControls();
    std::intptr_t Dispatch(const DialogMessage& message);

    // Readies what handlers rely on before one runs; each backend defines it.
    void PrepareForHandler();

    // The window system's own handling of a message that neither an entry nor the framework
    // claimed (painting the dialog, moving or minimising it); each backend defines it.
    std::intptr_t DefaultByWindowSystem(const DialogMessage& message);

    const DialogTemplate& m_template;
    std::unique_ptr<DialogWindow> m_window;
    std::map<int, std::unique_ptr<CWnd>> m_controls;
    std::vector<std::unique_ptr<CWnd>> m_anonymousControls;
    std::map<int, std::uintptr_t> m_timers;  // the window system's timer id -> ours
    CMenu m_systemMenu;
    int m_result = IDCANCEL;
    bool m_ended = false;  // EndDialog ran, possibly before the modal run began
};
