// What a PNG file says about the colour space of its samples, read from its chunks before the
// image data, and what every backend makes of it, so that both builds treat a file alike.
// The first tag that holds wins: an ICC profile (iCCP), then sRGB, then gAMA with or without
// cHRM; an sRGB chunk makes gAMA and cHRM beside it void, and gAMA of 1/2.2 with sRGB's
// primaries, or none, means sRGB, as in web browsers. The backends' own readers disagree on
// these (Qt's converts what WIC keeps), so neither decides alone.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PngColourKind {
    kNotPng,      // the bytes are no PNG file: the backend's decoder decides
    kSrgb,        // shown as stored: no tag, an sRGB chunk, or gAMA and cHRM as sRGB's
    kIccProfile,  // converted by the embedded profile, through the backend's colour engine
    kGamma,       // converted by gAMA and cHRM (png_to_srgb.h), the same code on every build
};

// Chromaticity coordinates x, y of a white point and of three primaries.
struct PngChromaticities {
    double white[2];
    double red[2];
    double green[2];
    double blue[2];
};

struct PngColourSpace {
    PngColourKind kind = PngColourKind::kNotPng;
    // For kGamma: the exponent the samples were encoded with (gAMA / 100000), a pure power
    // however near 1/2.2, as for Adobe RGB's primaries.
    double encodingGamma = 0;
    // For kGamma: true when cHRM gives primaries other than sRGB's, in primaries.
    bool hasOwnPrimaries = false;
    PngChromaticities primaries{};
    // For kIccProfile: where the iCCP chunk's zlib stream of the profile lies in the bytes read.
    std::size_t profileOffset = 0;
    std::size_t profileSize = 0;
};

// Reads the chunks of the PNG file's bytes up to its first IDAT; what comes after may be left
// out. A chunk whose check sum or length is wrong is left out, as PNG readers leave it.
PngColourSpace ReadPngColourSpace(const std::uint8_t* bytes, std::size_t size);

// True when the bytes start with the PNG signature.
bool IsPngSignature(const std::uint8_t* bytes, std::size_t size);
