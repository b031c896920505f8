#include "platform/qt/dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "platform/dialog.h"
#include "platform/drop_files.h"

namespace {

// The local files a drag carries; links to elsewhere and plain text are no files.
DroppedFileList LocalFiles(const QMimeData* data) {
    DroppedFileList dropped;
    if (data == nullptr || !data->hasUrls()) {
        return dropped;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            dropped.files.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return dropped;
}

// The files are read, never moved: the source keeps them when it lets us choose.
void AcceptAsCopy(QDropEvent& event) {
    if (event.possibleActions() & Qt::CopyAction) {
        event.setDropAction(Qt::CopyAction);
    }
    event.accept();
}

}  // namespace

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

bool DialogWindow::IsBlockedByAnotherDialog() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != this;
}

void DialogWindow::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void DialogWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (IsBlockedByAnotherDialog() || LocalFiles(event->mimeData()).files.empty()) {
        event->ignore();
        return;
    }
    AcceptAsCopy(*event);
}

void DialogWindow::dropEvent(QDropEvent* event) {
    const DroppedFileList dropped = LocalFiles(event->mimeData());
    if (IsBlockedByAnotherDialog() || dropped.files.empty()) {
        event->ignore();
        return;
    }
    AcceptAsCopy(*event);
    // Posted, as the desktop posts WM_DROPFILES: the drag has ended before a handler runs, so a
    // message box it shows holds up no file manager.
    QMetaObject::invokeMethod(
        this,
        [this, dropped] {
            m_owner.Dispatch({WM_DROPFILES, 0, reinterpret_cast<std::uintptr_t>(&dropped)});
        },
        Qt::QueuedConnection);
}
