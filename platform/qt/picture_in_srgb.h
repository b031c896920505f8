// A decoded picture converted to sRGB. A PNG file's colour tags decide as
// platform/png_colour_space.h tells, alike on every build: gAMA and cHRM converted by the code
// every backend shares, an embedded profile by Qt's colour engine. Any other picture goes by
// the colour space Qt's reader gives it.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>

// The image read from the file's bytes, in sRGB; png tells that Qt's reader read them as PNG.
// Null when there is no memory to convert it.
QImage InSrgb(QImage image, std::span<const std::uint8_t> file, bool png);
