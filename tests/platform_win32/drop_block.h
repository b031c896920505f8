// A drop's memory as the shell makes it for WM_DROPFILES, for tests: the DROPFILES header,
// then the names, each ended by a NUL and the list by a second NUL.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

// DROPFILES, the block a drop's handle holds.
#include <shlobj.h>

// The names in UTF-16 (wchar_t), or in the ANSI code page (char) as old programs drop them.
// The handle is the caller's to free (GlobalFree), or the receiver's (DragFinish).
template <typename Char>
HDROP MakeDrop(const std::vector<std::basic_string<Char>>& names) {
    std::basic_string<Char> list;
    for (const auto& name : names) {
        list += name;
        list += Char{};
    }
    list += Char{};
    const std::size_t listBytes = list.size() * sizeof(Char);
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + listBytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = sizeof(Char) == sizeof(wchar_t);
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), listBytes);
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}
