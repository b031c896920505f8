/*
 * Tells formats apart by their first bytes, then reads PNG and GIF sizes from fixed header offsets
 * and leaves JPEG and BMP to their own parsers.
 */
#include "platform/picture_bytes/picture_size.h"

#include <cstring>

#include "platform/picture_bytes/bmp_completion.h"
#include "platform/picture_bytes/jpeg_segments.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The signature, the header chunk's length and type, then its width and height.
constexpr std::size_t kPngSizeOffset = 16;
// "GIF87a" or "GIF89a", then the logical screen's width and height.
constexpr std::size_t kGifSizeOffset = 6;

// Does no bounds check: the caller makes sure that four bytes lie from at on.
std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

}  // namespace

bool DeclaredPictureSize(const Bytes& file, std::int64_t& width, std::int64_t& height) {
    if (IsJpeg(file)) {
        return JpegFrameSize(file, width, height);
    }
    if (IsBmp(file)) {
        return BmpSize(file, width, height);
    }
    if (file.size() >= kPngSizeOffset + 8 &&
        std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        // The sides are read as unsigned, so a value above 2147483647 stays positive in the 64-bit
        // result.
        width = BigEndian32(file, kPngSizeOffset);
        height = BigEndian32(file, kPngSizeOffset + 4);
        return true;
    }
    if (file.size() >= kGifSizeOffset + 4 && std::memcmp(file.data(), "GIF8", 4) == 0) {
        // GIF stores the low byte first: 0x40, 0x01 gives 64 + 256 = 320.
        width = file[kGifSizeOffset] | file[kGifSizeOffset + 1] << 8;
        height = file[kGifSizeOffset + 2] | file[kGifSizeOffset + 3] << 8;
        return true;
    }
    return false;
}
