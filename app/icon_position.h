// Where the minimised dialog draws its icon.
#pragma once

#include "platform/dialog_template.h"

// The icon's top-left corner, centred in the client area; halves round toward zero, so an
// empty area with a 32-pixel icon gives -15.
inline int CentredIconOffset(int areaSize, int iconSize) {
    return (areaSize - iconSize + 1) / 2;
}
