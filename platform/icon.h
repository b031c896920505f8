// Icons of the program's own resources.
#pragma once

#include "platform/framework_constants.h"

#ifndef _WIN32
class IconImage;  // the images of one icon resource, in every size it holds

// Icons are shared and live as long as the program, like the system's shared icons. On
// Windows HICON is the system's handle.
using HICON = const IconImage*;

// The system's standard icon size in pixels, for SM_CXICON and SM_CYICON (on Windows, the
// system's own function).
int GetSystemMetrics(int index);
#endif

// The icon resource with this id; null when there is none.
HICON LoadIcon(int iconId);
