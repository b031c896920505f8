// BMP files made whole before Windows' decoder sees them, so that what a file does not give
// comes out as Qt's reader gives it on Linux: black, or colour 0 of the file's palette. Wine's
// decoder refuses a file cut short, and leaves the pixels run-length data skip or never reach
// as whatever its memory held.
#pragma once

#include <cstdint>
#include <vector>

// True when the bytes start as a BMP file with a BITMAPINFOHEADER (or a later header) does.
bool IsBmp(const std::vector<std::uint8_t>& file);

// The width and height a BMP file's header claims, the height without its sign.
bool BmpSize(const std::vector<std::uint8_t>& bmp, std::int64_t& width, std::int64_t& height);

// Makes a BMP file whole: an uncompressed one cut short gets zero bytes up to the rows its
// header claims; a run-length one (8 or 4 bits) becomes the uncompressed 8-bit file of the
// pixels its runs paint, every other pixel colour 0. Pixel data whose offset points inside the
// headers is taken from the end of the palette, as Qt's reader takes it. Other files, and those
// that end before their pixel data, are left as they are.
// Call only with a size already found to be within the decoder's limit.
void CompleteBmp(std::vector<std::uint8_t>& bmp);
