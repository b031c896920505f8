// A decoded picture converted to sRGB. A PNG file's colour tags decide as
// platform/png_colour_space.h tells, alike on every build: gAMA and cHRM converted by the code
// every backend shares, an embedded profile by Qt's colour engine. Any other picture goes by
// the colour space Qt's reader gives it, and so does a PNG that is no regular file (a pipe is
// read once, by the reader; opening it again would wait for a writer that never comes).
#pragma once

#include <QImage>
#include <QString>

// The image read from the file, in sRGB; png tells that Qt's reader read the file as PNG.
// Null when there is no memory to convert it.
QImage InSrgb(QImage image, const QString& fileName, bool png);
