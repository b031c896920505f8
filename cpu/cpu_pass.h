// The CPU pass: reads the source picture back from its texture, filters it with SobelImage
// and leaves the result texture bound for drawing without a shader program. Runs once per
// event; the frames then draw the result many times.
#pragma once

#include "platform/gl.h"

#include <cstdint>

struct CpuPassInput {
    GLuint sourceTexture;  // 0: no picture
    std::int32_t imageWidth;
    std::int32_t imageHeight;
    bool cartoonEffect;
    bool shaderExists;  // a program may be in use and another texture unit active
};

// Replaces resultTexture with the filtered picture. When the source texture holds no
// picture of the given size (none loaded, or its last upload failed) the pass filters a
// black picture of that size, so the view always shows a defined image. Throws
// std::bad_alloc, the result texture unchanged, when a buffer cannot be obtained.
void RunCpuPass(const CpuPassInput& input, GLuint& resultTexture);
