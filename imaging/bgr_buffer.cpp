#include "imaging/bgr_buffer.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

// No buffer of the program may exceed this: 16 GiB is far beyond any picture the GL accepts,
// and far below a size whose arithmetic could wrap.
constexpr std::uint64_t kMaxBufferBytes = std::uint64_t{1} << 34;

std::size_t CheckedSize(std::uint64_t rowBytes, std::int32_t height) {
    if (height < 0) {
        throw std::bad_alloc();
    }
    const std::uint64_t size = rowBytes * std::uint64_t(height);
    if (size > kMaxBufferBytes || size > std::numeric_limits<std::size_t>::max()) {
        throw std::bad_alloc();
    }
    return std::size_t(size);
}

std::uint64_t PackedRowLength(std::int32_t width) {
    if (width < 0) {
        throw std::bad_alloc();
    }
    return std::uint64_t(width) * 3;
}

}  // namespace

std::size_t AlignedRowLength(std::int32_t width) {
    return std::size_t((PackedRowLength(width) + 3) / 4 * 4);
}

bool RowsArePacked(std::int32_t width) {
    return AlignedRowLength(width) == PackedRowLength(width);
}

std::size_t PackedBufferSize(std::int32_t width, std::int32_t height) {
    return CheckedSize(PackedRowLength(width), height);
}

std::size_t AlignedBufferSize(std::int32_t width, std::int32_t height) {
    return CheckedSize(AlignedRowLength(width), height);
}

std::vector<std::uint8_t> PackRows(const std::vector<std::uint8_t>& aligned, std::int32_t width,
                                   std::int32_t height) {
    std::vector<std::uint8_t> packed(PackedBufferSize(width, height));
    const std::size_t packedRow = std::size_t(PackedRowLength(width));
    const std::size_t alignedRow = AlignedRowLength(width);
    for (std::int32_t row = 0; row < height; ++row) {
        std::copy_n(aligned.data() + row * alignedRow, packedRow, packed.data() + row * packedRow);
    }
    return packed;
}

std::vector<std::uint8_t> AlignRows(const std::vector<std::uint8_t>& packed, std::int32_t width,
                                    std::int32_t height) {
    std::vector<std::uint8_t> aligned(AlignedBufferSize(width, height));
    const std::size_t packedRow = std::size_t(PackedRowLength(width));
    const std::size_t alignedRow = AlignedRowLength(width);
    for (std::int32_t row = 0; row < height; ++row) {
        std::copy_n(packed.data() + row * packedRow, packedRow, aligned.data() + row * alignedRow);
    }
    return aligned;
}
