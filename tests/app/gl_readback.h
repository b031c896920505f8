// Reading pictures back from the GL for comparisons: textures and the view's back buffer, as
// packed BGR buffers, bottom row first.
#pragma once

#include "platform/gl.h"

#include <cstdint>
#include <vector>

class CDialog;

// The texture's level 0, width x height texels; the current binding is kept.
std::vector<std::uint8_t> ReadTexture(GLuint texture, int width, int height);

// The view's back buffer, as the last frame left it.
std::vector<std::uint8_t> ReadBackBuffer(int width, int height);

// The main dialog's view, read back once it has shown a frame drawn after this call: what the
// dialog's state is now. When no frame comes within the deadline the test fails, and what is
// read back is empty.
std::vector<std::uint8_t> ReadViewAfterNextFrame(CDialog& dialog);

// A packed BGR picture that a test loads; rows bottom first.
struct TestPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// Random bytes, the same for the same seed.
TestPicture RandomPicture(int width, int height, unsigned seed);
