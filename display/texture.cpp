/*
 * Turns a BGR buffer into a bound texture, deleting the previous one first so that its name is not
 * leaked.
 */
#include "display/texture.h"

bool UploadTexture(GLuint& texture, const std::uint8_t* pixels, int width, int height) {
    DeleteTexture(texture);
    if (!pixels) {
        return false;
    }
    glEnable(GL_TEXTURE_2D);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The unpack alignment stays at GL's default of 4: rows start on 4-byte boundaries.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_BGR, GL_UNSIGNED_BYTE, pixels);
    return glGetError() == GL_NO_ERROR;
}

void DeleteTexture(GLuint& texture) {
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
}
