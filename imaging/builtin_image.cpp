/*
 * Checks the info header of a bitmap resource, then copies the bytes that follow it, as they lie,
 * into the caller's vector. Header fields are put together byte by byte, so neither alignment nor
 * the machine's byte order matters. The outputs are emptied first and the size is set last, so an
 * early return leaves 0 x 0 and no pixels.
 */
#include "imaging/builtin_image.h"

#include <cstring>
#include <new>

#include "imaging/bgr_buffer.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::size_t kInfoHeaderSize = 40;

std::int32_t ReadInt32(const std::uint8_t* bytes) {
    // Widened before shifting, since a top byte of 128 or more would not fit a signed int; bytes
    // 32, 3, 0, 0 give 32 + 3 * 256 = 800.
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                     std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}

std::uint16_t ReadUInt16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

bool LoadBuiltinImage(std::int32_t& width, std::int32_t& height,
                      std::vector<std::uint8_t>& pixels) {
    width = 0;
    height = 0;
    pixels.clear();
    const auto resource = FindResource(RT_BITMAP, IDB_DEFAULT);
    // Also keeps the subtraction of the header size below from wrapping round.
    if (!resource || resource->size() < kInfoHeaderSize) {
        return false;
    }
    const std::uint8_t* header = resource->data();
    constexpr std::size_t kBitCountOffset = 14, kWidthOffset = 4, kHeightOffset = 8;
    if (ReadUInt16(header + kBitCountOffset) != 24) {
        AfxMessageBox("Onlys supports 24 bit BMPs");
        return false;
    }
    const std::int32_t headerWidth = ReadInt32(header + kWidthOffset);
    const std::int32_t headerHeight = ReadInt32(header + kHeightOffset);
    try {
        const std::size_t size = PackedBufferSize(headerWidth, headerHeight);
        // A resource shorter than its header claims would be read past its end.
        if (size > resource->size() - kInfoHeaderSize) {
            return false;
        }
        pixels.assign(header + kInfoHeaderSize, header + kInfoHeaderSize + size);
    } catch (const std::bad_alloc&) {
        pixels.clear();
        return false;
    }
    width = headerWidth;
    height = headerHeight;
    return true;
}
