#include "gpu/gpu_pass.h"

#include "gpu/fragment_shader.h"
#include "gpu/gl_extensions.h"

void ActivateGpuPass(const GpuPassInput& input) {
    if (!input.shader) {
        return;
    }
    // Linked on every activation and every uniform set again: nothing is cached between
    // activations. The setters' results are not examined: once the GPU filter is chosen there
    // is nothing to fall back on.
    if (const auto link = GetGLExtensions()->glLinkProgramARB) {
        link(g_hProgram);
    }
    SetSamplerUniform(input.sourceTexture);
    SetFloatUniform("fWidth", static_cast<float>(input.imageWidth));
    SetFloatUniform("fHeight", static_cast<float>(input.imageHeight));
    SetFloatUniform("fCartoonEffect", input.cartoonEffect ? 1.0f : 0.0f);
}
