// Colours of decoded pictures, for tests that compare them and print what differs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A colour as red, green, blue, for comparisons that print it.
using Rgb = std::array<int, 3>;

inline Rgb RgbOf(std::uint32_t argb) {
    return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
}

// The colour of the pixel at x, y (from the top) of a packed bottom-up buffer.
inline Rgb PixelAt(const std::vector<std::uint8_t>& pixels, int width, int height, int x, int y) {
    const std::uint8_t* bgr = pixels.data() + ((height - 1 - y) * width + x) * 3;
    return {bgr[2], bgr[1], bgr[0]};
}

inline std::uint32_t Argb(int red, int green, int blue, int alpha = 255) {
    return std::uint32_t(alpha) << 24 | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 |
           std::uint32_t(blue);
}
