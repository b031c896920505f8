// PNG files written chunk by chunk, the same bytes on every build, for tests that need to
// choose which colour tags a file carries (sRGB, gAMA, cHRM, iCCP). The image data are zlib
// streams of stored deflate blocks, so no compressor is needed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One chunk: its four-letter type and its data; the writer adds the length and check sum.
struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
    bool damagedCheckSum = false;  // written one off, as a file damaged in transit holds it
};

// sRGB with the rendering intent 0, perceptual.
PngChunk SrgbChunk();

// gAMA of the encoding exponent in 100000ths (45455 for 1/2.2, 100000 for linear samples).
PngChunk GammaChunk(std::uint32_t gammaTimes100000);

// cHRM of the white point and the red, green and blue primaries, x and y in 100000ths.
PngChunk ChromaticitiesChunk(const std::array<std::uint32_t, 8>& xyTimes100000);

// iCCP of the profile, named "ICC profile".
PngChunk IccProfileChunk(const std::vector<std::uint8_t>& profile);

// A PNG file of width × height 8-bit samples, three a pixel (red, green, blue) or four (then
// alpha last), top row first, no interlace; the chunks come between the header and the data,
// afterData between the data and the end.
std::vector<std::uint8_t> PngFileBytes(int width, int height, int samplesPerPixel,
                                       const std::vector<std::uint8_t>& samples,
                                       const std::vector<PngChunk>& chunks,
                                       const std::vector<PngChunk>& afterData = {});

// The chunk as it lies in a file: length, type, data, check sum.
std::vector<std::uint8_t> PngChunkBytes(const PngChunk& chunk);

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& data);
