// Driving dialogs of the Qt backend: Qt's test functions play the user.
#include "tests/support/dialog_driver.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QOpenGLContext>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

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

void ClickCloseButton(CDialog& dialog) {
    // What the window system's close button asks of a window.
    dialog.Window()->close();
    RestoreCurrentGLContext();
}

void FocusControl(CDialog& dialog, int controlId) {
    WidgetOf(dialog.GetDlgItem(controlId))->setFocus();
}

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

std::vector<std::string> TextsOfModalOpenedBy(CDialog& dialog, const std::function<void()>& open) {
    // Shared with the timer, which outlives this call when no modal window comes.
    auto texts = std::make_shared<std::vector<std::string>>();
    QTimer::singleShot(100, [texts, owner = QPointer<QWidget>(dialog.Window())] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!owner || !modal || modal == owner) {
            return;
        }
        texts->push_back(modal->windowTitle().toStdString());
        for (const QLabel* label : modal->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                texts->push_back(label->text().toStdString());
            }
        }
        QTest::keyClick(modal, Qt::Key_Return);
    });
    open();
    RestoreCurrentGLContext();
    return *texts;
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
