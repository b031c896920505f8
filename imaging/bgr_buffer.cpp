// Row lengths, checked sizes and repacking of BGR buffers.

#include "imaging/bgr_buffer.h"

#include <cstring>
#include <limits>
#include <stdexcept>

const char* BgrBufferTooLarge::what() const noexcept {
    return "picture buffer too large";
}

// Multiplied in 64 bits because width × 3 overflows a 32-bit int from 715,827,883 pixels on.
std::size_t PackedRowLength(std::int32_t width) {
    return width > 0 ? static_cast<std::size_t>(std::uint64_t(width) * 3) : 0;
}

// Adding 3 before the integer division rounds up to a multiple of 4: width 5 gives 15, then 18 / 4
// = 4, so 16 bytes; width 4 gives 12 and stays 12.
std::size_t AlignedRowLength(std::int32_t width) {
    return width > 0 ? static_cast<std::size_t>((std::uint64_t(width) * 3 + 3) / 4 * 4) : 0;
}

bool RowsArePacked(std::int32_t width) {
    // Also true for widths of 0 or below, where both lengths are 0.
    return PackedRowLength(width) == AlignedRowLength(width);
}

bool CheckedBufferSize(std::int64_t rowLength, std::int64_t height, std::size_t& bytes) {
    if (rowLength < 0 || height < 0) {
        return false;
    }
    const auto row = static_cast<std::uint64_t>(rowLength);
    const auto rows = static_cast<std::uint64_t>(height);
    // Dividing the limit instead of multiplying first finds an overflow before the product can
    // wrap; zero rows skip the division and give a valid size of 0.
    if (rows != 0 && row > std::numeric_limits<std::uint64_t>::max() / rows) {
        return false;
    }
    const std::uint64_t size = row * rows;
    if (size > kMaxBgrBufferBytes || size > std::numeric_limits<std::size_t>::max()) {
        return false;
    }
    // Written on success alone, so a failing call leaves the caller's value as it was.
    bytes = static_cast<std::size_t>(size);
    return true;
}

namespace {

std::size_t SizeOrThrow(std::int32_t width, std::int32_t height, std::size_t rowLength) {
    std::size_t bytes = 0;
    // A negative width is tested here because the row-length functions turn it into 0, which
    // CheckedBufferSize would accept as an empty buffer.
    if (width < 0 || !CheckedBufferSize(static_cast<std::int64_t>(rowLength), height, bytes)) {
        throw BgrBufferTooLarge();
    }
    return bytes;
}

std::vector<std::uint8_t> Repacked(const std::vector<std::uint8_t>& source,
                                   std::size_t sourceRowLength, std::size_t targetRowLength,
                                   std::int32_t width, std::int32_t height) {
    // Both sizes are checked before memory is allocated; a source longer than needed is accepted
    // and its extra bytes are ignored.
    const std::size_t sourceBytes = SizeOrThrow(width, height, sourceRowLength);
    const std::size_t targetBytes = SizeOrThrow(width, height, targetRowLength);
    if (source.size() < sourceBytes) {
        throw std::invalid_argument("BGR buffer shorter than its size");
    }
    std::vector<std::uint8_t> target(targetBytes);
    CopyRows(source.data(), sourceRowLength, target.data(), targetRowLength, width, height);
    return target;
}

}  // namespace

std::size_t PackedBufferSize(std::int32_t width, std::int32_t height) {
    return SizeOrThrow(width, height, PackedRowLength(width));
}

std::size_t AlignedBufferSize(std::int32_t width, std::int32_t height) {
    return SizeOrThrow(width, height, AlignedRowLength(width));
}

void CopyRows(const std::uint8_t* source, std::size_t sourceRowLength, std::uint8_t* target,
              std::size_t targetRowLength, std::int32_t width, std::int32_t height) {
    const std::size_t pixelBytes = PackedRowLength(width);
    for (std::int32_t row = 0; row < height; ++row) {
        std::uint8_t* targetRow = target + static_cast<std::size_t>(row) * targetRowLength;
        std::memcpy(targetRow, source + static_cast<std::size_t>(row) * sourceRowLength,
                    pixelBytes);
        // The subtraction is unsigned, so a target row shorter than the pixels would wrap to a
        // huge count. For width 5, an aligned target gets 16 − 15 = 1 zero byte, a packed one
        // none.
        std::memset(targetRow + pixelBytes, 0, targetRowLength - pixelBytes);
    }
}

std::vector<std::uint8_t> PackRows(const std::vector<std::uint8_t>& aligned, std::int32_t width,
                                   std::int32_t height) {
    return Repacked(aligned, AlignedRowLength(width), PackedRowLength(width), width, height);
}

std::vector<std::uint8_t> AlignRows(const std::vector<std::uint8_t>& packed, std::int32_t width,
                                    std::int32_t height) {
    return Repacked(packed, PackedRowLength(width), AlignedRowLength(width), width, height);
}
