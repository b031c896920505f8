// PNG files made by WIC's encoder, for EncodePng. COM must be up on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Encodes height rows of width blue, green, red pixels, the top one at topRow and each next
// stride bytes on, as the bytes of a 24-bit PNG file; false with the reason.
bool EncodeBgrAsPng(std::int32_t width, std::int32_t height, const std::uint8_t* topRow,
                    std::ptrdiff_t stride, std::vector<std::uint8_t>& png, std::string& reason);
