// Driving dialogs of the Qt backend: Qt's test functions play the user.
#include "tests/support/dialog_driver.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "platform/qt/control_widget.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/gl_surface.h"

int RunModal(CDialog& dialog, const std::function<void()>& body) {
    QTimer::singleShot(0, [&dialog, &body] {
        RestoreCurrentGLContext();
        body();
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

void PressKey(CDialog& dialog, DialogKey key) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != dialog.Window()) {
        target = dialog.Window();
    }
    QTest::keyClick(target, key == DialogKey::Enter ? Qt::Key_Return : Qt::Key_Escape);
    RestoreCurrentGLContext();
}

bool IsShown(const CDialog& dialog) {
    return dialog.Window() && dialog.Window()->isVisible();
}

namespace {

// Opens the system menu with Alt+Space and hands it to inspect from inside its own loop,
// which closes it by Escape unless inspect chose an item.
void WithOpenSystemMenu(CDialog& dialog, const std::function<void(QMenu&)>& inspect) {
    QTimer::singleShot(50, [&] {
        QMenu* menu = dialog.Window()->OpenSystemMenu();
        if (!menu) {
            return;
        }
        inspect(*menu);
        if (menu->isVisible()) {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    QTest::keyClick(dialog.Window(), Qt::Key_Space, Qt::AltModifier);
    RestoreCurrentGLContext();
}

}  // namespace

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
