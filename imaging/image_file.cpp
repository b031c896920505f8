#include "imaging/image_file.h"

#include <algorithm>

#include "imaging/bgr_buffer.h"
#include "platform/image_codec.h"

bool LoadImageFile(const std::filesystem::path& path, std::int32_t& width, std::int32_t& height,
                   std::vector<std::uint8_t>& pixels) {
    std::string reason;
    const std::unique_ptr<DecodedBitmap> bitmap = DecodeImageFile(path, reason);
    if (!bitmap) {
        return false;
    }
    const std::int32_t w = bitmap->Width(), h = bitmap->Height();
    std::vector<std::uint8_t> buffer(PackedBufferSize(w, h));
    const std::size_t rowBytes = std::size_t(w) * 3;
    for (std::int32_t k = 0; k < h; ++k) {
        // Each row is read at its own stride, so nothing between rows reaches the buffer.
        const std::uint8_t* source = bitmap->Scan0() + std::ptrdiff_t(k) * bitmap->Stride();
        std::copy_n(source, rowBytes, buffer.data() + std::size_t(h - 1 - k) * rowBytes);
    }
    width = w;
    height = h;
    pixels = std::move(buffer);
    return true;
}
