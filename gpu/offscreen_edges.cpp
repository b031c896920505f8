/*
 * Filters a picture on the GPU without a window. RenderEdgesOffscreen checks the size against the
 * buffer and sets up a context and a framebuffer; Draw then loads the entry points, compiles the
 * shader, uploads the texture and draws the quad, and the pixels are read back last. A failing
 * step returns false, and the destructors undo what was set up so far.
 */
#include "gpu/offscreen_edges.h"

#include "platform/gl.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "display/frame.h"
#include "display/quad_mesh.h"
#include "display/texture.h"
#include "gpu/fragment_shader.h"
#include "gpu/gl_extensions.h"
#include "gpu/gpu_pass.h"
#include "platform/offscreen_gl_context.h"

namespace {

// What one rendering sets up, released in the order a closing main dialog uses, while the
// context is still current.
struct EdgeRendering {
    std::unique_ptr<CFragmentShader> shader;
    QuadMesh quad;
    GLuint sourceTexture = 0;

    // The shader goes before the table because Release deletes through its entries: a table reset
    // earlier would come back with null entries, and both deletions would be skipped.
    ~EdgeRendering() {
        if (shader) {
            shader->Release();
        }
        g_pGLExtensions.reset();
        ReleaseQuad(quad);
        DeleteTexture(sourceTexture);
    }
};

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

bool Draw(EdgeRendering& rendering, std::span<const std::uint8_t> pixels, int width, int height,
          bool cartoonEffect, std::string& error) {
    std::string missingName;
    if (!LoadGLExtensions(*GetGLExtensions(), missingName)) {
        error = "No GPU filter: the driver lacks " + missingName;
        return false;
    }
    InitFrameState();
    InitQuad(rendering.quad);
    StoreViewQuad(rendering.quad);
    // Has to follow the loading above: the constructor creates the program object through the
    // table.
    rendering.shader = std::make_unique<CFragmentShader>();
    if (!rendering.shader->Load()) {
        HasLastError(error);
        return false;
    }
    if (!UploadTexture(rendering.sourceTexture, pixels.data(), width, height)) {
        error = "The driver refused a texture of " + SizeText(width, height);
        return false;
    }
    ActivateGpuPass(
        {rendering.shader.get(), rendering.sourceTexture, width, height, cartoonEffect});
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawQuad(rendering.quad);
    glFinish();
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        char text[16];
        // GL_INVALID_OPERATION, 1282, becomes "0x0502".
        std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
        error = std::string("The GPU filter failed with OpenGL error ") + text;
        return false;
    }
    return true;
}

}  // namespace

bool RenderEdgesOffscreen(std::span<const std::uint8_t> pixels, int width, int height,
                          bool cartoonEffect, std::vector<std::uint8_t>& result,
                          std::string& error) {
    result.clear();
    if (width < 1 || height < 1) {
        error = "No picture to filter: " + SizeText(width, height);
        return false;
    }
    // Computed in 64 bits, since width × 3 can exceed an int. Width 5 gives (15 + 3) / 4 * 4 = 16.
    const std::int64_t rowBytes = (std::int64_t{width} * 3 + 3) / 4 * 4;
    // The largest product, just under 3 × 2^62, fits in unsigned 64 bits but not in signed.
    if (static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(height) > pixels.size()) {
        error = "The picture's buffer is shorter than " + SizeText(width, height);
        return false;
    }
    // Declared in this order because destruction runs backwards: the rendering's GL objects go
    // first, while the context still exists.
    OffscreenGLContext context;
    if (!context.Create(error)) {
        return false;
    }
    OffscreenFramebuffer framebuffer;
    if (!framebuffer.Create(width, height, error)) {
        return false;
    }
    EdgeRendering rendering;
    if (!Draw(rendering, pixels, width, height, cartoonEffect, error)) {
        return false;
    }
    result = framebuffer.ReadBgr();
    return true;
}
