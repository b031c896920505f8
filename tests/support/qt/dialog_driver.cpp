// Driving dialogs of the Qt backend: Qt's test functions play the user.
#include "tests/support/dialog_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QOpenGLContext>
#include <QTest>
#include <QTimer>

#include "platform/qt/control_widget.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/gl_surface.h"
#include "tests/support/qt/modal_window.h"

// The zero-delay timer fires once DoModal's own event loop runs, so body finds the dialog already
// open and works from inside that loop.
int RunModal(CDialog& dialog, const std::function<void()>& body) {
    QTimer::singleShot(0, [&dialog, &body] {
        RestoreCurrentGLContext();
        body();
        // A body that has already closed the dialog leaves nothing to do here; otherwise the
        // Cancel command is sent, so that DoModal does not run on after body is done.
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

// Handles events for the whole time given; there is no early return, so ProcessEventsUntil suits a
// wait for something definite.
void ProcessEventsFor(int milliseconds) {
    QTest::qWait(milliseconds);
    RestoreCurrentGLContext();
}

// The condition is tried before any waiting and again between rounds of events, so one that
// already holds returns true at once.
bool ProcessEventsUntil(const std::function<bool()>& done, int deadlineMs) {
    const bool came = QTest::qWaitFor([&] { return done(); }, deadlineMs);
    RestoreCurrentGLContext();
    return came;
}

void PressKey(CDialog& dialog, DialogKey key) {
    QWidget* target = QApplication::focusWidget();
    // The focus may be nowhere or in another window; the key then goes to the dialog's window
    // itself, so that it cannot land in a different one.
    if (!target || target->window() != dialog.Window()) {
        target = dialog.Window();
    }
    QTest::keyClick(target, key == DialogKey::Enter ? Qt::Key_Return : Qt::Key_Escape);
    RestoreCurrentGLContext();
}

bool IsShown(const CDialog& dialog) {
    return dialog.Window() && dialog.Window()->isVisible();
}

void ClickCloseButton(CDialog& dialog) {
    // What the window system's close button asks of a window.
    dialog.Window()->close();
    RestoreCurrentGLContext();
}

void FocusControl(CDialog& dialog, int controlId) {
    WidgetOf(dialog.GetDlgItem(controlId))->setFocus();
}

// Asks the dialog's window for its focus widget, not the application as PressKey does, so the
// answer holds even while another window is the active one.
bool HasFocus(const CDialog& dialog, int controlId) {
    const QWidget* control = WidgetOf(dialog.GetDlgItem(controlId));
    return control && dialog.Window() && dialog.Window()->focusWidget() == control;
}

double DevicePixelRatio(const CWnd& control) {
    return WidgetOf(&control)->devicePixelRatio();
}

bool IsGLContextCurrent() {
    return QOpenGLContext::currentContext() != nullptr;
}

// The first text is the window's title, even when empty; the texts of its labels at any depth
// follow, empty ones left out. If no modal window came, the result is empty.
std::vector<std::string> TextsOfModalOpenedBy(CDialog& dialog, const std::function<void()>& open) {
    std::vector<std::string> texts;
    WithModalOpenedBy(dialog.Window(), open, [&](QWidget& modal) {
        texts.push_back(modal.windowTitle().toStdString());
        for (const QLabel* label : modal.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                texts.push_back(label->text().toStdString());
            }
        }
        // Return answers the window; should that not close it, WithModalOpenedBy closes it and
        // fails the test.
        QTest::keyClick(&modal, Qt::Key_Return);
    });
    return texts;
}

namespace {

// In milliseconds: how often the menu is looked for.
constexpr int kLookEveryMs = 10;

// Opens the system menu with Alt+Space and hands it to inspect from inside its own loop, once
// it is shown, however late that is; the menu is closed by Escape unless inspect chose an
// item. The test fails when no menu came.
void WithOpenSystemMenu(CDialog& dialog, const std::function<void(QMenu&)>& inspect) {
    bool came = false;
    QElapsedTimer clock;
    clock.start();
    QTimer look;
    look.setInterval(kLookEveryMs);
    // The menu runs its own loop inside the key click below, so only a timer started beforehand
    // can reach it. The lambda's references stay good because the timer is a local too and is
    // stopped before the function ends.
    QObject::connect(&look, &QTimer::timeout, [&] {
        QMenu* menu = dialog.Window() ? dialog.Window()->OpenSystemMenu() : nullptr;
        if (menu && menu->isVisible()) {
            // Stopped before inspect runs, since the key clicks made there handle events and could
            // otherwise enter this lambda a second time.
            look.stop();
            came = true;
            inspect(*menu);
            if (menu->isVisible()) {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
            // Asked again after Escape: a menu still open would keep its loop, and so the key
            // click that opened it, from returning.
            if (menu->isVisible()) {
                ADD_FAILURE() << "the system menu stayed open after Escape; closed it";
                menu->close();
            }
        } else if (clock.elapsed() >= kWaitDeadlineMs) {
            look.stop();
            ADD_FAILURE() << "the system menu did not open within " << kWaitDeadlineMs << " ms";
        }
    });
    look.start();
    QTest::keyClick(dialog.Window(), Qt::Key_Space, Qt::AltModifier);
    look.stop();
    RestoreCurrentGLContext();
    // Also covers a key click that returned at once with no menu loop, in which case the timer may
    // never have ticked.
    if (!came) {
        ADD_FAILURE() << "Alt+Space opened no system menu";
    }
}

}  // namespace

// A separator becomes "-" with id 0. Other items give their text as the action holds it, and the
// number in their data, which is 0 when the data are not a number.
std::vector<SystemMenuItem> SystemMenuItems(CDialog& dialog) {
    std::vector<SystemMenuItem> items;
    WithOpenSystemMenu(dialog, [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            items.push_back(action->isSeparator() ? SystemMenuItem{"-", 0}
                                                  : SystemMenuItem{action->text().toStdString(),
                                                                   action->data().toUInt()});
        }
    });
    return items;
}

// Makes the first item with this id the active one and presses Return, as a user at the keyboard
// would. If no item has the id, WithOpenSystemMenu closes the menu with Escape.
void ChooseFromSystemMenu(CDialog& dialog, unsigned commandId) {
    WithOpenSystemMenu(dialog, [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator() && action->data().toUInt() == commandId) {
                menu.setActiveAction(action);
                QTest::keyClick(&menu, Qt::Key_Return);
                return;
            }
        }
    });
}
