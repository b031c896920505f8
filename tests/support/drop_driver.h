// Dragging data onto a real dialog as a file manager would: the window system's drag enter,
// move and drop (or leave) events, routed by Qt to whichever widget lies under the point.
#pragma once

#include <QList>
#include <QUrl>
#include <memory>

#include "platform/dialog.h"

class QMimeData;

// What the dialog answered.
struct DropOutcome {
    bool dragAccepted = false;  // the pointer showed that a drop would be taken
    bool dropAccepted = false;  // the drop itself was taken; false when none was made
};

// Drags data to the centre of the control and, if the dialog accepts the drag, drops it
// there; else the drag leaves. Messages the drop posted are handled before this returns, and
// the program's GL context is current again.
DropOutcome DragAndDrop(CDialog& dialog, const QMimeData& data, int overControlId);

// Drag data carrying these links, as a file manager offers files.
std::unique_ptr<QMimeData> UrlData(const QList<QUrl>& urls);
