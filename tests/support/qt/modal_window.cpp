/*
 * Answers a modal window while the call that opened it is still held in that window's loop. A
 * timer started before open ticks inside the loop and looks for a visible modal widget other than
 * the owner, which is handed to handle. Whatever handle leaves open is closed, so that open can
 * return.
 */
#include "tests/support/qt/modal_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/qt/gl_surface.h"
#include "tests/support/dialog_driver.h"

namespace {

// In milliseconds: how often the window is looked for.
constexpr int kLookEveryMs = 10;

// Closes the window so that the loop running it ends.
void Close(QWidget& window) {
    // Rejecting ends a dialog's exec() with the rejected result; a plain widget, or a dialog still
    // visible afterwards, is closed as a window.
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        dialog->reject();
    }
    if (window.isVisible()) {
        window.close();
    }
}

}  // namespace

bool WithModalOpenedBy(QWidget* owner, const std::function<void()>& open,
                       const std::function<void(QWidget&)>& handle, const std::string& what) {
    // Becomes null if the owner is destroyed while open runs; from then on no window is accepted.
    const QPointer<QWidget> ownerWindow(owner);
    bool came = false;
    bool handling = false;
    QElapsedTimer clock;
    clock.start();
    QTimer look;
    look.setInterval(kLookEveryMs);
    QObject::connect(&look, &QTimer::timeout, [&] {
        // Handling may run the event loop itself: one window at a time.
        if (handling) {
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (ownerWindow && modal && modal != ownerWindow && modal->isVisible()) {
            look.stop();
            came = true;
            handling = true;
            // Answering the window may destroy it, so it is looked at afterwards only through this
            // pointer.
            const QPointer<QWidget> window(modal);
            RestoreCurrentGLContext();
            handle(*modal);
            if (window && window->isVisible()) {
                ADD_FAILURE() << what << " (\"" << window->windowTitle().toStdString()
                              << "\") was still open after the test answered it; closed it";
                Close(*window);
            }
            handling = false;
        } else if (clock.elapsed() >= kWaitDeadlineMs) {
            look.stop();
            ADD_FAILURE() << what << " did not come within " << kWaitDeadlineMs << " ms";
        }
    });
    look.start();
    open();
    look.stop();
    RestoreCurrentGLContext();
    return came;
}
