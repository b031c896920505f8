#include "platform/dialog_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "platform/dialog.h"

DialogWindow::DialogWindow(CDialog& owner) : m_owner(owner) {
    // A fixed-size dialog: caption, system menu and close button, nothing to minimise,
    // maximise or resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::SendCommand(int controlId) {
    m_owner.Dispatch({WM_COMMAND, controlId});
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter presses the focused push button, else sends the default command; it
                // never closes the dialog by itself.
                if (auto* button = qobject_cast<QPushButton*>(focusWidget());
                    button && button->isEnabled()) {
                    button->click();
                } else {
                    SendCommand(m_defaultCommand);
                }
                return;
            case Qt::Key_Escape:
                SendCommand(IDCANCEL);
                return;
            default:
                break;
        }
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier) {
        ShowSystemMenu(QPoint(0, 0));
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // Closing the window is the cancel command; only EndDialog takes the window down.
    event->ignore();
    m_owner.Dispatch({WM_SYSCOMMAND, 0, SC_CLOSE});
}

void DialogWindow::reject() {
    SendCommand(IDCANCEL);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The window manager's own window menu cannot take items on X11, so the dialog carries
    // its own, opened by a right click on its background.
    QWidget* under = childAt(event->pos());
    if (under == nullptr || qobject_cast<QLabel*>(under) != nullptr ||
        under->inherits("QGroupBox")) {
        ShowSystemMenu(event->pos());
        event->accept();
        return;
    }
    QDialog::contextMenuEvent(event);
}

void DialogWindow::ShowSystemMenu(const QPoint& position) {
    QMenu menu(this);
    menu.addAction(tr("Close"))->setData(SC_CLOSE);
    if (const CMenu* items = m_owner.GetSystemMenu()) {
        for (const CMenu::Item& item : items->Items()) {
            if (item.flags & MF_SEPARATOR) {
                menu.addSeparator();
            } else {
                menu.addAction(QString::fromStdString(item.text))->setData(item.id);
            }
        }
    }
    m_openMenu = &menu;
    QAction* chosen = menu.exec(mapToGlobal(position));
    m_openMenu = nullptr;
    if (chosen) {
        m_owner.Dispatch({WM_SYSCOMMAND, 0, chosen->data().toUInt()});
    }
}

void DialogWindow::paintEvent(QPaintEvent* event) {
    m_paintEvent = event;
    m_owner.Dispatch({WM_PAINT});
    m_paintEvent = nullptr;
}

void DialogWindow::DefaultPaint() {
    if (m_paintEvent) {
        QDialog::paintEvent(m_paintEvent);
    }
}

void DialogWindow::timerEvent(QTimerEvent* event) {
    const auto found = m_owner.m_timers.find(event->timerId());
    if (found == m_owner.m_timers.end()) {
        QDialog::timerEvent(event);
        return;
    }
    m_owner.Dispatch({WM_TIMER, 0, found->second});
}
