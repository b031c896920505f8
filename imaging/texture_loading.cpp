#include "imaging/texture_loading.h"

#include <vector>

#include "display/texture.h"
#include "imaging/bgr_buffer.h"
#include "imaging/builtin_image.h"
#include "imaging/image_file.h"
#include "platform/message_box.h"

namespace {

// Uploads a packed buffer, repacked to rows of the aligned length when they differ, and takes
// its size. The size is taken once only the upload is left to fail: running out of memory in
// the repack leaves the old picture with its own size, a refused upload keeps the new one.
bool UploadPacked(GLuint& texture, std::vector<std::uint8_t> pixels, std::int32_t width,
                  std::int32_t height, std::int32_t& sizeWidth, std::int32_t& sizeHeight) {
    if (!RowsArePacked(width)) {
        pixels = AlignRows(pixels, width, height);
    }
    sizeWidth = width;
    sizeHeight = height;
    if (!UploadTexture(texture, pixels.data(), width, height)) {
        AfxMessageBox("Texture loading failed");
        return false;
    }
    return true;
}

}  // namespace

bool LoadTextureFromFile(const std::filesystem::path& path, GLuint& texture, std::int32_t& width,
                         std::int32_t& height) {
    std::int32_t fileWidth = 0, fileHeight = 0;
    std::vector<std::uint8_t> pixels;
    if (!LoadImageFile(path, fileWidth, fileHeight, pixels)) {
        AfxMessageBox("BMP Loading failed");
        return false;
    }
    return UploadPacked(texture, std::move(pixels), fileWidth, fileHeight, width, height);
}

bool LoadBuiltinTexture(GLuint& texture, std::int32_t& width, std::int32_t& height) {
    std::int32_t builtinWidth = 0, builtinHeight = 0;
    std::vector<std::uint8_t> pixels;
    if (!LoadBuiltinImage(builtinWidth, builtinHeight, pixels)) {
        return false;
    }
    return UploadPacked(texture, std::move(pixels), builtinWidth, builtinHeight, width, height);
}
