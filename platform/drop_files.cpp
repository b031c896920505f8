/*
 * Turns a dialog window's drop acceptance on or off, if one exists.
 */
#include "platform/drop_files.h"

#include "platform/dialog.h"
#include "platform/dialog_window.h"

void DragAcceptFiles(CDialog& dialog, bool accept) {
    if (DialogWindow* window = dialog.Window()) {
        window->setAcceptDrops(accept);
    }
}
