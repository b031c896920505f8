// One 8-bit colour channel of a picture, the unit the Sobel filter works on one at a time.
#pragma once

#include <cstdint>
#include <memory>

// A plane of height × width samples, row after row with nothing between rows; the sample in
// row r, column c is samples[r × width + c]. The plane owns its array; resetting samples
// releases it. Planes are moved, never copied.
struct ChannelPlane {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::unique_ptr<std::uint8_t[]> samples;  // null while the plane holds no array
};
