// Driving real dialogs from tests: run a body inside a dialog's modal loop, answer message
// boxes and file dialogs from a script, and stand in for a driver that lacks functions.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"

// Runs the dialog modally and calls body once its modal loop runs, with the program's GL
// context current. When body returns and the
// dialog is still open, it is cancelled as Escape would. Returns DoModal's result.
int RunModal(CDialog& dialog, const std::function<void()>& body);

// Clicks the control with the mouse, as a user would; the program's GL context is current
// again afterwards.
void ClickControl(CDialog& dialog, int controlId);

// Lets the event loop run for a while: timers tick and frames are drawn. The program's GL
// context is current again afterwards, as it is for handlers.
void ProcessEventsFor(int milliseconds);

// How long a test waits for what the event loop is to bring (a box, a frame, a tick) before it
// fails saying what did not come, in milliseconds: far more than anything takes, even on a
// machine that is busy with other work.
inline constexpr int kWaitDeadlineMs = 30000;

// Lets the event loop run until done() is true, for at most deadlineMs; whether it came true.
// The program's GL context is current again afterwards.
bool ProcessEventsUntil(const std::function<bool()>& done, int deadlineMs = kWaitDeadlineMs);

// Lets the event loop run until the view control's surface has shown `frames` frames drawn
// after this call, which show what the program's state is now; when they do not come within
// the deadline, the test fails saying so. Whether they came.
bool WaitForFramesShown(CWnd& view, int frames = 1);

// Keys a user presses in a dialog, to the control that has the focus.
enum class DialogKey { Enter, Escape };
void PressKey(CDialog& dialog, DialogKey key);

// Whether the dialog's window is open and shown.
bool IsShown(const CDialog& dialog);

// Closes the dialog with its caption's close button, as a user would; what the button brings
// has been handled when this returns.
void ClickCloseButton(CDialog& dialog);

// Gives the keyboard focus to the control, as Tab or a click would.
void FocusControl(CDialog& dialog, int controlId);

// Whether the control is the one in its dialog that has the keyboard focus.
bool HasFocus(const CDialog& dialog, int controlId);

// The screen's scale factor where the control lies: its device pixels per logical pixel.
double DevicePixelRatio(const CWnd& control);

// Whether a GL context is current on this thread.
bool IsGLContextCurrent();

// Calls open, which opens a modal dialog or box over the dialog, and once that is open reads
// its caption and then its non-empty texts in order, and closes it with Enter. Returns what
// it read; nothing when open returned without a modal window. When open runs on for the
// deadline and no modal window came, the test fails saying so; a window that Enter leaves
// open is closed all the same, and the test fails.
std::vector<std::string> TextsOfModalOpenedBy(CDialog& dialog, const std::function<void()>& open);

// An item of a dialog's system menu as the window system shows it; a separator reads "-".
struct SystemMenuItem {
    std::string text;
    unsigned id = 0;
    bool operator==(const SystemMenuItem&) const = default;
};

// The system menu's items, the window system's own first, then those the program appended.
std::vector<SystemMenuItem> SystemMenuItems(CDialog& dialog);

// Chooses the item with this command id from the system menu, as a user would; the command's
// handler has run when this returns.
void ChooseFromSystemMenu(CDialog& dialog, unsigned commandId);

// Records every message box instead of showing it and answers each with `answer`.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    std::vector<std::string> Texts() const;
    const std::vector<MessageBoxRecord>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }
    int m_answer;

private:
    std::vector<MessageBoxRecord> m_records;
};

// Answers file dialogs in turn from a list; nothing in the list means Cancel.
class FileDialogScript {
public:
    FileDialogScript();
    ~FileDialogScript();
    void Answer(std::optional<std::filesystem::path> choice) { m_answers.push_back(choice); }
    const std::vector<FileDialogRequest>& Requests() const { return m_requests; }

private:
    std::vector<std::optional<std::filesystem::path>> m_answers;
    std::vector<FileDialogRequest> m_requests;
};

// While alive, the driver seems to lack these entry points.
class HiddenGLFunctions {
public:
    explicit HiddenGLFunctions(std::set<std::string> names);
    ~HiddenGLFunctions();
};
