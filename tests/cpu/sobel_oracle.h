// The Sobel filter exactly as its algorithm is written: six planes, nine weights per kernel
// and a double-precision root per sample. Slow on purpose; the tests compare the production
// filter against it byte for byte, and the benchmark measures it.
#pragma once

#include <cstdint>

#include "cpu/channel_plane.h"

// SobelImage as written: split into three planes, filter each into a new plane, merge back.
void OracleSobelImage(std::int32_t height, std::uint8_t cartoon, std::int32_t width,
                      std::uint8_t* pixels);

// SobelChannel as written, visiting rows 0 to height - 1 and columns 0 to width - 1.
void OracleSobelChannel(std::uint8_t cartoon, const ChannelPlane& input, ChannelPlane& output);
