/*
 * Shows a modal Qt message box captioned with the application's name and turns the pressed button
 * into a dialog id. The request is first gathered in a record, and an installed answerer gets that
 * record and decides the result with no box shown. The answerer is shared by the whole process.
 */
#include "platform/message_box.h"

#include <QMessageBox>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/qt/dialog_window.h"

namespace {

MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

QMessageBox::Icon IconFor(unsigned type) {
    switch (type & 0x00F0) {
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    Answerer() = std::move(answerer);
}

int AfxMessageBox(std::string_view text, unsigned type) {
    CDialog* mainDialog = AfxGetMainWnd();
    QWidget* owner = mainDialog ? mainDialog->Window() : nullptr;
    MessageBoxRecord record{std::string(text), AfxGetAppName(), type, owner != nullptr};
    if (const MessageBoxAnswerer& answerer = Answerer()) {
        return answerer(record);
    }

    // The low four bits hold one value, not separate flags, so they are masked and compared whole.
    const bool yesNo = (type & 0x000F) == MB_YESNO;
    QMessageBox box(IconFor(type), QString::fromStdString(record.caption),
                    QString::fromStdString(record.text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    if (type & MB_SYSTEMMODAL) {
        box.setWindowModality(Qt::ApplicationModal);
    }
    const int pressed = box.exec();
    if (yesNo) {
        // Anything other than Yes counts as IDNO, including a box closed without a choice.
        return pressed == QMessageBox::Yes ? IDYES : IDNO;
    }
    return IDOK;
}

void ReportOutOfMemory() {
    AfxMessageBox("Out of memory.", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}
