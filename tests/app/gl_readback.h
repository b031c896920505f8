// Reading pictures back from the GL for comparisons: textures and the view's back buffer, as
// packed BGR buffers, bottom row first.
#pragma once

#include "platform/gl.h"

#include <cstdint>
#include <vector>

// The texture's level 0, width x height texels; the current binding is kept.
std::vector<std::uint8_t> ReadTexture(GLuint texture, int width, int height);

// The view's back buffer, as the last frame left it.
std::vector<std::uint8_t> ReadBackBuffer(int width, int height);

// A packed BGR picture that a test loads; rows bottom first.
struct TestPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// Random bytes, the same for the same seed.
TestPicture RandomPicture(int width, int height, unsigned seed);
