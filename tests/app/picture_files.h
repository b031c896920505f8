// Picture files for the loading tests, written and read back with Qt's own codecs.
#pragma once

#include <filesystem>

#include "tests/app/gl_readback.h"

// Writes the picture in the format its extension names (bmp, png, jpg).
void SavePicture(const TestPicture& picture, const std::filesystem::path& path);

// What the file decodes to with Qt's reader, as a packed BGR buffer, bottom row first.
TestPicture DecodePicture(const std::filesystem::path& path);
