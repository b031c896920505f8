/*
 * Helpers here work a dialog through its own event loop and restore the program's GL context once
 * events have run. The classes replace a process-wide hook in their constructor and clear it in
 * their destructor, so each object must outlive the calls it is to answer, and two of one class
 * should not overlap.
 */
#include "tests/support/dialog_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "platform/gl_proc_address.h"
#include "platform/qt/control_widget.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/gl_surface.h"

int RunModal(CDialog& dialog, const std::function<void()>& body) {
    // The timer is queued before DoModal blocks, so it fires inside the modal loop; queued
    // afterwards, it would come too late.
    QTimer::singleShot(0, [&dialog, &body] {
        RestoreCurrentGLContext();
        body();
        // A body that closed the dialog itself keeps its own result, as no cancel is sent then.
        if (dialog.Window() && dialog.Window()->isVisible()) {
            dialog.SendMessage({WM_COMMAND, IDCANCEL});
        }
    });
    return dialog.DoModal();
}

void ClickControl(CDialog& dialog, int controlId) {
    QTest::mouseClick(WidgetOf(dialog.GetDlgItem(controlId)), Qt::LeftButton);
    RestoreCurrentGLContext();
}

void ProcessEventsFor(int milliseconds) {
    QTest::qWait(milliseconds);
    RestoreCurrentGLContext();
}

MessageBoxRecorder::MessageBoxRecorder(int answer) : m_answer(answer) {
    SetMessageBoxAnswerer([this](const MessageBoxRecord& record) {
        m_records.push_back(record);
        // Read at each box, so a test may change m_answer between boxes.
        return m_answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxAnswerer({});
}

std::vector<std::string> MessageBoxRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& record : m_records) {
        texts.push_back(record.text);
    }
    return texts;
}

FileDialogScript::FileDialogScript() {
    SetFileDialogAnswerer([this](const FileDialogRequest& request) {
        m_requests.push_back(request);
        if (m_answers.empty()) {
            return std::optional<std::filesystem::path>{};
        }
        auto answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    });
}

FileDialogScript::~FileDialogScript() {
    SetFileDialogAnswerer({});
}

HiddenGLFunctions::HiddenGLFunctions(std::set<std::string> names) {
    SetGLProcLookup([names = std::move(names)](const char* name) -> GLProc {
        return names.contains(name) ? nullptr : RealGLProcAddress(name);
    });
}

HiddenGLFunctions::~HiddenGLFunctions() {
    SetGLProcLookup({});
}
