#include "cpu/cpu_pass.h"

#include <vector>

#include "cpu/sobel_filter.h"
#include "display/texture.h"
#include "gpu/gl_extensions.h"
#include "imaging/bgr_buffer.h"

namespace {

// True when level 0 of the bound texture is a picture of this size; after a failed upload
// it has no image at all, and reading it back would deliver nothing.
bool BoundTextureHolds(std::int32_t width, std::int32_t height) {
    GLint textureWidth = 0, textureHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    return textureWidth == width && textureHeight == height;
}

}  // namespace

void RunCpuPass(const CpuPassInput& input, GLuint& resultTexture) {
    const std::int32_t width = input.imageWidth;
    const std::int32_t height = input.imageHeight;

    // Zero-filled, so a source without a picture gives a black one.
    std::vector<std::uint8_t> aligned(AlignedBufferSize(width, height));
    if (input.sourceTexture != 0) {
        // The frames draw whatever is bound: a pass that runs out of memory further on leaves
        // them drawing what they drew before, not the unfiltered source.
        GLint drawn = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &drawn);
        glBindTexture(GL_TEXTURE_2D, input.sourceTexture);
        if (!aligned.empty() && BoundTextureHolds(width, height)) {
            // GL's default pack alignment of 4 delivers rows of the aligned row length.
            glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, aligned.data());
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(drawn));
    }

    const std::uint8_t cartoon = input.cartoonEffect ? 1 : 0;
    if (RowsArePacked(width)) {
        SobelImage(height, cartoon, width, aligned.data());
    } else {
        std::vector<std::uint8_t> packed = PackRows(aligned, width, height);
        std::vector<std::uint8_t>().swap(aligned);  // two buffers at most at any time
        SobelImage(height, cartoon, width, packed.data());
        aligned = AlignRows(packed, width, height);
    }

    UploadTexture(resultTexture, aligned.empty() ? nullptr : aligned.data(), width, height);

    if (input.shaderExists) {
        if (auto useProgram = GetGLExtensions()->glUseProgramObjectARB) {
            useProgram(0);
        }
        if (auto activeTexture = GetGLExtensions()->glActiveTexture) {
            activeTexture(GL_TEXTURE0);
        }
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, resultTexture);
}
