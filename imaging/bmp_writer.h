// Uncompressed 24-bit BMP files: a 54-byte header, then the rows bottom row first, each padded
// with zeros to a multiple of 4 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Bytes before the first row: BITMAPFILEHEADER and BITMAPINFOHEADER.
inline constexpr std::size_t kBmpHeaderBytes = 54;

// The header of a BMP file of width × height pixels, for writers that hand the rows over
// themselves (aligned rows, bottom row first, padding zeroed). False, header untouched, for a
// negative size or a picture too large for the format.
bool MakeBmpHeader(std::int32_t width, std::int32_t height,
                   std::array<std::uint8_t, kBmpHeaderBytes>& header);

// Writes an aligned BGR buffer (rows of the aligned row length, bottom row first; whatever the
// padding bytes hold, zeros are written in their place) as a BMP file of width × height
// pixels. The file is written beside the target and replaces it only when complete: on any
// failure the target is as it was and false is returned, with the reason in *reason when
// given. Null pixels, a negative size or a picture too large for the format write nothing.
bool WriteBmpFile(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                  const std::uint8_t* pixels, std::string* reason = nullptr);
