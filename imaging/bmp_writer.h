// Uncompressed 24-bit BMP files: a 54-byte header, then the rows bottom row first, each
// padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <filesystem>

// Writes the picture (an aligned BGR buffer: rows of the aligned row length, bottom row
// first) to the file. The bytes go to a temporary file beside the target, which replaces the
// target only once every write and the close have succeeded; on any failure the target is as
// it was and false is returned. Null pixels write nothing.
bool WriteBmpFile(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                  const std::uint8_t* pixels);
