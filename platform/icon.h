// Icons of the program's own resources.
#pragma once

class IconImage;  // the images of one icon resource, in every size it holds

// Icons are shared and live as long as the program, like the system's shared icons.
using HICON = const IconImage*;

// The icon resource with this id; null when there is none.
HICON LoadIcon(int iconId);

// The system's standard icon size in pixels, for SM_CXICON and SM_CYICON.
int GetSystemMetrics(int index);
