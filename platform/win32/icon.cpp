#include "platform/icon.h"

#include "platform/win32/windows_api.h"

HICON LoadIcon(int iconId) {
    // Resource ids are 16-bit numbers; a larger one would be cut down to another icon's.
    if (iconId <= 0 || iconId > 0xFFFF) {
        return nullptr;
    }
    // A shared icon, which the system keeps for as long as the program runs.
    return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconId));
}
