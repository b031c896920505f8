// Textures made from aligned BGR buffers: level 0 only, three components, linear filtering.
#pragma once

#include "platform/gl.h"

#include <cstdint>

// Replaces the texture named by the member with one holding the pixels (rows of the aligned
// row length, bottom row first); the new texture stays bound and 2-D texturing enabled.
// Null pixels only delete the old texture. True when no GL error is pending afterwards.
bool UploadTexture(GLuint& texture, const std::uint8_t* pixels, int width, int height);

// Deletes the member's texture, if it has one, and sets the member to 0.
void DeleteTexture(GLuint& texture);
