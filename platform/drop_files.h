// Files dropped onto a dialog from a file manager. A dialog that accepts them is sent
// WM_DROPFILES with the list; drags that carry no local file are refused before they end.
#pragma once

#include <filesystem>
#include <vector>

class CDialog;

// Sent when local files are dropped onto a dialog that accepts them; wParam is an HDROP.
inline constexpr unsigned WM_DROPFILES = 0x0233;

// What a drop delivered: the local files in the order the drag listed them, never empty.
struct DroppedFiles {
    std::vector<std::filesystem::path> files;
};

// Valid while the WM_DROPFILES handler runs.
using HDROP = const DroppedFiles*;

// Lets the dialog's window take dropped files (true) or refuse every drag (false); harmless
// before the window exists or after it has gone.
void DragAcceptFiles(CDialog& dialog, bool accept);
