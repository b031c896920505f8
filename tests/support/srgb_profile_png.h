// PNG files with a colour profile chunk that the tests choose: the sRGB profile libpng knows to
// be incorrect, whose warning a decoder must keep to itself.
#pragma once

#include <cstdint>
#include <vector>

// The 3144 bytes of the sRGB profile libpng warns of as "known incorrect sRGB profile" (its
// white point is D65's where the profile's connection space wants D50), and then uses sRGB.
std::vector<std::uint8_t> KnownIncorrectSrgbProfile();

// Puts the profile into the PNG file's bytes as an iCCP chunk after the header chunk; false
// when the bytes do not start as a PNG file does.
bool InsertIccProfile(std::vector<std::uint8_t>& png, const std::vector<std::uint8_t>& profile);
