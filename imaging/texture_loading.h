// Pictures into the source texture: a file chosen by the user, or the built-in picture.
// Each shows its own message when it fails.
#pragma once

#include "platform/gl.h"

#include <cstdint>
#include <filesystem>

// Decodes the file and uploads it into texture, taking its size. A file that cannot be
// decoded shows "BMP Loading failed" and changes nothing; a picture the GL refuses shows
// "Texture loading failed", keeps the new size and leaves texture without an image.
bool LoadTextureFromFile(const std::filesystem::path& path, GLuint& texture, std::int32_t& width,
                         std::int32_t& height);

// Uploads the built-in picture into texture and takes its size; "Texture loading failed"
// when the GL refuses it.
bool LoadBuiltinTexture(GLuint& texture, std::int32_t& width, std::int32_t& height);
