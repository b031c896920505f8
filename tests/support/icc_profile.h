// ICC profiles and the ways PNG and JPEG files carry them, made byte by byte, the same on
// every build: for the tests' pictures on Windows, whose encoders embed none, and for PNG
// files written chunk by chunk (png_file_writer.h).
#pragma once

#include <cstdint>
#include <vector>

// An RGB display profile (ICC 4.2, matrix and one tone curve) with sRGB's primaries and a
// linear transfer function.
std::vector<std::uint8_t> LinearSrgbProfile();

// An RGB display profile of Adobe RGB (1998): its primaries and a gamma of 563/256.
std::vector<std::uint8_t> AdobeRgbProfile();

// Adds the profile to a PNG file as an iCCP chunk after the header chunk.
void EmbedProfileInPng(std::vector<std::uint8_t>& png, const std::vector<std::uint8_t>& profile);

// Adds the profile to a JPEG file as one APP2 segment after its first segment.
void EmbedProfileInJpeg(std::vector<std::uint8_t>& jpeg, const std::vector<std::uint8_t>& profile);
