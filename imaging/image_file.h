// Decoding picture files into packed BGR buffers, bottom row first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// Decodes the file (BMP, JPG, PNG and whatever else the platform's reader knows) and copies
// its rows in reverse, so that the top row of the file becomes the last row of the buffer.
// False, with no buffer handed out, when the file cannot be decoded.
bool LoadImageFile(const std::filesystem::path& path, std::int32_t& width, std::int32_t& height,
                   std::vector<std::uint8_t>& pixels);
