// BGR buffers: three bytes per pixel (blue, green, red), rows stored bottom row first.
// Packed rows are exactly width x 3 bytes; aligned rows are padded to a multiple of 4 bytes,
// the layout GL's default pack and unpack alignment of 4 reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes in an aligned row: the smallest multiple of 4 not below width x 3.
std::size_t AlignedRowLength(std::int32_t width);

// True when packed and aligned rows coincide (width x 3 a multiple of 4).
bool RowsArePacked(std::int32_t width);

// Sizes of whole buffers, computed in 64 bits; throw std::bad_alloc for negative sizes or
// sizes no allocation could satisfy, so that nothing is allocated from a wrapped product.
std::size_t PackedBufferSize(std::int32_t width, std::int32_t height);
std::size_t AlignedBufferSize(std::int32_t width, std::int32_t height);

// Row copies between the two layouts; the padding of aligned rows is zero.
std::vector<std::uint8_t> PackRows(const std::vector<std::uint8_t>& aligned, std::int32_t width,
                                   std::int32_t height);
std::vector<std::uint8_t> AlignRows(const std::vector<std::uint8_t>& packed, std::int32_t width,
                                    std::int32_t height);
