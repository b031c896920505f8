// PNG files with chunks that the tests choose: the sRGB profile libpng knows to be incorrect,
// whose warning a decoder must keep to itself, or any chunk, its checksum right or wrong.
#pragma once

#include <cstdint>
#include <vector>

// The 3144 bytes of the sRGB profile libpng warns of as "known incorrect sRGB profile" (its
// white point is D65's where the profile's connection space wants D50), and then uses sRGB.
std::vector<std::uint8_t> KnownIncorrectSrgbProfile();

// Puts a chunk of the type and data into the PNG file's bytes after the header chunk, with
// its checksum right or wrong; false when the bytes do not start as a PNG file does.
bool InsertPngChunk(std::vector<std::uint8_t>& png, const char (&type)[5],
                    const std::vector<std::uint8_t>& data, bool rightChecksum = true);

// Puts the profile into the PNG file's bytes as an iCCP chunk after the header chunk; false
// when the bytes do not start as a PNG file does.
bool InsertIccProfile(std::vector<std::uint8_t>& png, const std::vector<std::uint8_t>& profile);
