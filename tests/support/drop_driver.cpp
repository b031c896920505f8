/*
 * Events go to the top-level QWindow rather than to the control, so that Qt's own routing picks
 * the receiving widget. Each answer steers the next step: enter seeds the move, and the move
 * decides between drop and leave.
 */
#include "tests/support/drop_driver.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <QWindow>

#include "platform/qt/control_widget.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/gl_surface.h"
#include "platform/window.h"

namespace {

// A file manager lets the target choose between a copy and a move.
constexpr Qt::DropActions kOfferedActions = Qt::CopyAction | Qt::MoveAction;

}  // namespace

DropOutcome DragAndDrop(CDialog& dialog, const QMimeData& data, int overControlId) {
    DropOutcome outcome;
    QWidget* control = WidgetOf(dialog.GetDlgItem(overControlId));
    QWindow* window = dialog.Window()->windowHandle();
    // Qt expects the point in the window's coordinates, so the control's centre is mapped up from
    // its own.
    const QPoint at = control->mapTo(dialog.Window(), control->rect().center());

    // The platform sends enter and then a move at once; the move's answer is the one it shows.
    QDragEnterEvent enter(at, kOfferedActions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, kOfferedActions, &data, Qt::LeftButton, Qt::NoModifier);
    // A widget that answers just the enter leaves the move untouched, so the move must start from
    // the enter's answer.
    move.setAccepted(enter.isAccepted());
    move.setDropAction(enter.dropAction());
    QCoreApplication::sendEvent(window, &move);
    outcome.dragAccepted = move.isAccepted();
    if (outcome.dragAccepted) {
        QDropEvent drop(at, kOfferedActions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        outcome.dropAccepted = drop.isAccepted();
    } else {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
    }
    // Handlers may post work instead of doing it within the drop; this runs it before the caller
    // looks at the results.
    QCoreApplication::sendPostedEvents();
    RestoreCurrentGLContext();
    return outcome;
}

std::unique_ptr<QMimeData> UrlData(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}
