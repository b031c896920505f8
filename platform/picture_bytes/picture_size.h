// The size a picture file's header claims, read before any decoder sees the file: Wine's
// decoders allocate and decode a JPEG's whole picture, and a PNG's, while they open it, so a
// size beyond the decoder's limit has to be refused from the header alone.
#pragma once

#include <cstdint>
#include <vector>

// The width and height a JPEG, PNG, BMP or GIF file's header claims; false for other files
// and for headers too short to tell.
bool DeclaredPictureSize(const std::vector<std::uint8_t>& file, std::int64_t& width,
                         std::int64_t& height);
