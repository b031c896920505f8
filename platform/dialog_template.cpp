#include "platform/dialog_template.h"

#include <cstdint>

namespace {

// Base units of the 8-point dialog font at 96 DPI, in pixels. Qt scales logical pixels to
// the screen's DPI, so these hold on every screen.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// a * b / c rounded to the nearest integer, halves away from zero.
int ScaleRounded(int a, int b, int c) {
    const std::int64_t product = std::int64_t{a} * b;
    const std::int64_t half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

Rect MapDialogRect(int x, int y, int cx, int cy) {
    return {ScaleRounded(x, kBaseUnitX, 4), ScaleRounded(y, kBaseUnitY, 8),
            ScaleRounded(x + cx, kBaseUnitX, 4), ScaleRounded(y + cy, kBaseUnitY, 8)};
}
