// Picture files for the loading tests, written and read back with the platform's codecs:
// BMP with the program's own writer, PNG and decoding through the platform's image seam, the
// other formats with Qt's writer on Linux (JPEG, WebP, TIFF, ...) and WIC's JPEG encoder on
// Windows.
#pragma once

#include <filesystem>

#include "tests/app/gl_readback.h"

// Writes the picture in the format its extension names (bmp, png, or one WriteOtherFormat
// knows); a test fails when it cannot.
void SavePicture(const TestPicture& picture, const std::filesystem::path& path);

// What the file decodes to with the platform's decoder, as a packed BGR buffer, bottom row
// first; nothing when it does not decode.
TestPicture DecodePicture(const std::filesystem::path& path);

// Writes the packed BGR picture, bottom row first, in the format the extension names, at the
// highest quality (lossless for WebP and TIFF): every format Qt's writer has on Linux, JPEG on
// Windows. False when it cannot.
bool WriteOtherFormat(const TestPicture& picture, const std::filesystem::path& path);
