// Files dropped onto a dialog from a file manager. A dialog that accepts them is sent
// WM_DROPFILES with an HDROP that lists them; drags that carry no local file are refused
// before they end.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/framework_constants.h"

class CDialog;

#ifndef _WIN32
// What a drop delivered: the local files in the order the drag listed them, never empty.
struct DroppedFileList {
    std::vector<std::filesystem::path> files;
};

// Valid while the WM_DROPFILES handler runs (on Windows, the system's handle).
using HDROP = const DroppedFileList*;
#endif

// The files of a drop, in the order the drag listed them; empty for a null handle.
std::vector<std::filesystem::path> DroppedFilePaths(HDROP dropInfo);

// Lets the dialog's window take dropped files (true) or refuse every drag (false); harmless
// before the window exists or after it has gone.
void DragAcceptFiles(CDialog& dialog, bool accept);
