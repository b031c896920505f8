// The conversion to sRGB of 8-bit samples that a PNG file tags with gAMA, and cHRM when its
// primaries are not sRGB's: one piece of code for every backend, so that such a file gives
// the same bytes wherever it is decoded, whatever the platform's colour engine would make of
// it. The samples are decoded by the file's gamma, taken from its primaries and white point to
// sRGB's (Bradford's adaptation to D65), clipped, and encoded by sRGB's transfer function.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/png_colour_space.h"

// Where red and blue lie in a pixel's bytes.
enum class SampleOrder { kBlueGreenRed, kRedGreenBlue };

class PngToSrgb {
public:
    // Prepares the conversion of a kGamma colour space. Primaries that span no colour space
    // (two of them alike, or all on one line) are taken as sRGB's.
    explicit PngToSrgb(const PngColourSpace& space);

    // The sRGB sample of each stored 8-bit sample when the primaries are sRGB's: then each
    // channel is converted alone, and this is all the conversion does.
    const std::array<std::uint8_t, 256>& SampleTable() const { return m_samples; }

    // Converts height rows of width pixels, bytesPerPixel apart (3, or 4 with alpha last,
    // which stays as it is), in place.
    void Convert(std::uint8_t* rows, std::int32_t width, std::int32_t height, std::ptrdiff_t stride,
                 int bytesPerPixel, SampleOrder order) const;

private:
    bool m_mixesChannels = false;
    std::array<std::uint8_t, 256> m_samples{};  // the channels' own table
    std::array<double, 256> m_linear{};         // each stored sample's light, 0 to 1
    double m_matrix[3][3] = {};                 // the file's linear red, green, blue to sRGB's
    std::vector<std::uint8_t> m_encoded;        // sRGB samples of light in 65535ths
};
