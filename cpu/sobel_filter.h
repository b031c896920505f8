// Sobel edge filter on the CPU: turns a packed BGR buffer, or one channel plane, into its edge
// image (dark edges on white) or its cartoon image (edges blended half-and-half with the
// picture). Channels never mix; the outermost rows and columns count as having no edge.
#pragma once

#include <cstdint>

#include "cpu/channel_plane.h"

// Replaces every byte of the packed BGR buffer (height × width × 3 bytes, rows of exactly
// width × 3 bytes) with its filtered value; any nonzero cartoon flag selects the cartoon output.
// A height or width of 0 or below leaves the buffer unchanged. Throws std::bad_alloc before
// writing anything when its working memory cannot be obtained.
void SobelImage(std::int32_t height, std::uint8_t cartoon, std::int32_t width,
                std::uint8_t* pixels);

// Gives output a new array of input's height × width samples holding the filtered channel;
// input is only read. An input without samples, or with a size of 0 or below, gives an output
// of 0 × 0 samples. Throws std::bad_alloc, output unchanged, when the array cannot be obtained.
void SobelChannel(std::uint8_t cartoon, const ChannelPlane& input, ChannelPlane& output);
