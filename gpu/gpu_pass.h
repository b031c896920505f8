// The GPU pass: the edge program linked and left in use with the source picture on texture
// unit 0 behind its sampler, so that every frame drawn afterwards is filtered on the GPU.
#pragma once

#include "platform/gl.h"

class CFragmentShader;

struct GpuPassInput {
    const CFragmentShader* shader;  // null: the GPU filter was never set up
    GLuint sourceTexture;
    int imageWidth;
    int imageHeight;
    bool cartoonEffect;
};

// Links the program and sets its four uniforms, every time; does nothing at all, not even a
// GL call, when there is no shader.
void ActivateGpuPass(const GpuPassInput& input);
