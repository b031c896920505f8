#include "platform/drop_files.h"

#include "platform/win32/dialog_window.h"
#include "platform/win32/windows_api.h"

void DragAcceptFiles(CDialog& dialog, bool accept) {
    if (HWND window = HandleOf(&dialog)) {
        ::DragAcceptFiles(window, accept ? TRUE : FALSE);
    }
}

std::vector<std::filesystem::path> DroppedFilePaths(HDROP dropInfo) {
    std::vector<std::filesystem::path> paths;
    if (!dropInfo) {
        return paths;
    }
    // Index 0xFFFFFFFF asks for the number of files; a null buffer for a name's length.
    const UINT count = DragQueryFileW(dropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(dropInfo, i, nullptr, 0);
        std::wstring name(length, L'\0');
        // The buffer's size counts the terminating NUL, which std::wstring keeps beyond size().
        if (length == 0 || DragQueryFileW(dropInfo, i, name.data(), length + 1) != length) {
            continue;
        }
        paths.emplace_back(std::move(name));
    }
    return paths;
}
