// The shapes of the program's icon, in pixels of its 48 x 48 image from the top left: one
// description that the rasteriser (icon_art.cpp) and the SVG writer (paint_icon_svg.cpp) both
// draw from.
#pragma once

#include "tools/assets/raster.h"

// A box from x0, y0 up to (not including) x1, y1.
struct IconBox {
    int x0, y0, x1, y1;
};

struct IconCircle {
    int cx, cy, r;
};

// The tile: a square of kIconSide with corners rounded by kIconCornerRadius.
inline constexpr int kIconSide = 48;
inline constexpr int kIconCornerRadius = 8;
// Left of it the picture, right of it the picture's edge image.
inline constexpr int kIconSplit = 24;
// Top of the lawn, which runs to the bottom.
inline constexpr int kIconGround = 36;

// Onion dome: half-width squared rx^2 t^3 (4 - 3t) from the tip (t = 0) down to the widest
// row, then half an ellipse of kDomeHalfWidth by kDomeHalfWidth * kDomeBulgeNum / kDomeBulgeDen
// down; it overhangs the drum it sits on.
inline constexpr int kDomeCentreX = 24;
inline constexpr int kDomeTip = 4;
inline constexpr int kDomeWidest = 21;
inline constexpr int kDomeHalfWidth = 13;
inline constexpr int kDomeBulgeNum = 7;
inline constexpr int kDomeBulgeDen = 13;

inline constexpr IconBox kDrum{15, 27, 33, 36};
inline constexpr IconBox kMinaretShafts[] = {{6, 18, 9, 36}, {39, 18, 42, 36}};
inline constexpr IconCircle kMinaretTops[] = {{7, 18, 2}, {40, 18, 2}};
inline constexpr IconBox kDoorShaft{21, 30, 27, 36};
inline constexpr IconCircle kDoorArch{24, 30, 3};
inline constexpr IconCircle kSunDisc{11, 10, 5};

inline constexpr Rgb kIconSkyTop{36, 100, 196};
inline constexpr Rgb kIconSkyLow{150, 198, 240};
inline constexpr Rgb kIconSun{255, 214, 64};
inline constexpr Rgb kIconMarble{248, 248, 244};
inline constexpr Rgb kIconMarbleShade{190, 198, 214};
// The marble's share of shade right of the dome's axis, out of 256.
inline constexpr int kIconMarbleShadeWeight = 200;
inline constexpr Rgb kIconDoor{84, 94, 128};
inline constexpr Rgb kIconLawn{72, 164, 72};
inline constexpr Rgb kIconLawnDark{40, 112, 52};
inline constexpr Rgb kIconNight{14, 20, 40};
inline constexpr Rgb kIconContour{96, 236, 255};
// The contour's width at 48 x 48, where the SVG's is drawn.
inline constexpr int kIconContourWidth = 2;
