/*
 * Switches file drops on a dialog's window, and copies a drop's paths out, since the handle dies
 * with its message.
 */
#include "platform/drop_files.h"

#include "platform/dialog.h"
#include "platform/qt/dialog_window.h"

void DragAcceptFiles(CDialog& dialog, bool accept) {
    if (DialogWindow* window = dialog.Window()) {
        window->setAcceptDrops(accept);
    }
}

std::vector<std::filesystem::path> DroppedFilePaths(HDROP dropInfo) {
    return dropInfo ? dropInfo->files : std::vector<std::filesystem::path>{};
}
