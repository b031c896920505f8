// BGR buffers: three bytes per pixel in the order blue, green, red, rows stored bottom row
// first. Packed rows are exactly width × 3 bytes; aligned rows are padded with zeros to a
// multiple of 4 bytes, the layout that GL's default pack and unpack alignment of 4 reads and
// writes. Sizes are computed in 64 bits and checked before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Largest buffer the program makes: 1 GiB. The largest texture common GL drivers accept,
// 16384 × 16384 pixels, takes 768 MiB, and so does the largest picture the decoder admits.
inline constexpr std::uint64_t kMaxBgrBufferBytes = std::uint64_t{1} << 30;

// Thrown for a buffer whose size is negative, does not fit in 64 bits or exceeds
// kMaxBgrBufferBytes: an allocation that cannot succeed, hence a std::bad_alloc.
class BgrBufferTooLarge : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};

// Bytes in a packed row: width × 3; 0 for a width of 0 or below.
std::size_t PackedRowLength(std::int32_t width);

// Bytes in an aligned row: the smallest multiple of 4 not below width × 3; 0 for a width of 0
// or below.
std::size_t AlignedRowLength(std::int32_t width);

// True when packed and aligned rows coincide (width × 3 a multiple of 4).
bool RowsArePacked(std::int32_t width);

// Size in bytes of height rows of rowLength bytes into bytes; false when either is negative,
// the product does not fit in 64 bits, or it exceeds kMaxBgrBufferBytes.
bool CheckedBufferSize(std::int64_t rowLength, std::int64_t height, std::size_t& bytes);

// Size of a packed buffer; throws BgrBufferTooLarge where CheckedBufferSize fails.
std::size_t PackedBufferSize(std::int32_t width, std::int32_t height);

// Size of an aligned buffer; throws BgrBufferTooLarge where CheckedBufferSize fails.
std::size_t AlignedBufferSize(std::int32_t width, std::int32_t height);

// Copies height rows of width × 3 bytes from rows sourceRowLength bytes apart into rows
// targetRowLength bytes apart (both at least width × 3), and zeroes the bytes after the
// pixels of every target row.
void CopyRows(const std::uint8_t* source, std::size_t sourceRowLength, std::uint8_t* target,
              std::size_t targetRowLength, std::int32_t width, std::int32_t height);

// A packed copy of an aligned buffer; throws std::invalid_argument when aligned is shorter
// than the size says, and std::bad_alloc when there is no memory.
std::vector<std::uint8_t> PackRows(const std::vector<std::uint8_t>& aligned, std::int32_t width,
                                   std::int32_t height);

// An aligned copy of a packed buffer, padding zeroed; throws as PackRows does.
std::vector<std::uint8_t> AlignRows(const std::vector<std::uint8_t>& packed, std::int32_t width,
                                    std::int32_t height);
