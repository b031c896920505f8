// Inside-tests for the shapes the built-in picture is made of. Shape parameters are in whole
// pixels, points in 1/kSceneSub pixel; all arithmetic is exact in 64-bit integers.
#pragma once

#include <cstdint>

#include "tools/assets/builtin_picture_scene.h"

// Pixels to scene coordinates.
constexpr int64_t Sub(int64_t pixels) {
    return pixels * kSceneSub;
}

// True when p lies in the box [x0, x1) x [y0, y1).
inline bool InRect(ScenePoint p, int x0, int y0, int x1, int y1) {
    return p.x >= Sub(x0) && p.x < Sub(x1) && p.y >= Sub(y0) && p.y < Sub(y1);
}

// True when p lies in the axis-aligned ellipse centred on (cx, cy) with radii rx and ry.
inline bool InEllipse(ScenePoint p, int cx, int cy, int rx, int ry) {
    const int64_t dx = (p.x - Sub(cx)) * ry;
    const int64_t dy = (p.y - Sub(cy)) * rx;
    const int64_t r = Sub(int64_t{rx} * ry);
    return dx * dx + dy * dy <= r * r;
}

// True when p lies within radius of (cx, cy), all three in scene coordinates.
inline bool InCircleSub(ScenePoint p, int64_t cx, int64_t cy, int64_t radius) {
    const int64_t dx = p.x - cx;
    const int64_t dy = p.y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// True inside a pointed arch opening: columns [x0, x1), straight sides from bottom up to the
// spring row, above it two arcs of radius 5/8 of the width meeting at a point 0.61 widths up.
inline bool PointedArch(ScenePoint p, int x0, int x1, int spring, int bottom) {
    if (InRect(p, x0, spring, x1, bottom)) {
        return true;
    }
    if (p.y >= Sub(spring)) {
        return false;
    }
    const int64_t radius = Sub(x1 - x0) * 5 / 8;
    return InCircleSub(p, Sub(x0) + radius, Sub(spring), radius) &&
           InCircleSub(p, Sub(x1) - radius, Sub(spring), radius);
}

// True inside an onion dome on centre column cx: from its tip row the half-width squared grows
// as rx^2 t^3 (4 - 3t) (t = 0 at the tip, 1 at the widest row, where the side is vertical),
// below which it closes as half an ellipse of height lowerHeight.
inline bool Onion(ScenePoint p, int cx, int tip, int widest, int rx, int lowerHeight) {
    if (p.y >= Sub(widest)) {
        return InEllipse(p, cx, widest, rx, lowerHeight);
    }
    const int64_t n = p.y - Sub(tip);
    const int64_t dx = p.x - Sub(cx);
    const int64_t r = Sub(rx);
    if (n < 0 || dx > r || -dx > r) {
        return false;
    }
    const int64_t d = Sub(widest - tip);
    return dx * dx * d * d * d * d <= r * r * n * n * n * (4 * d - 3 * n);
}

// True inside a cypress standing on row base: pointed at the top, widest (halfWidth) at two
// thirds of its height, rounded at the foot; half-width squared grows as t^2 (1 - t).
inline bool Flame(ScenePoint p, int cx, int base, int height, int halfWidth) {
    const int64_t n = p.y - Sub(base - height);
    const int64_t h = Sub(height);
    if (n < 0 || n >= h) {
        return false;
    }
    const int64_t dx = p.x - Sub(cx);
    if (dx > Sub(halfWidth) || -dx > Sub(halfWidth)) {
        return false;
    }
    const int64_t w = Sub(halfWidth);
    return 4 * dx * dx * h * h * h <= 27 * w * w * n * n * (h - n);
}
