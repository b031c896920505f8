// The BMP writer: BITMAPFILEHEADER and BITMAPINFOHEADER, little-endian, then the rows.

#include "imaging/bmp_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "imaging/bgr_buffer.h"
#include "imaging/file_replacer.h"

namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
// Ties the local sum, 14 + 40 = 54, to the public array size, so that MakeBmpHeader can assign one
// header to the other.
static_assert(kHeaderBytes == kBmpHeaderBytes);

// Rows are handed to the file in chunks of about this many bytes, their padding zeroed.
constexpr std::size_t kChunkBytes = 1 << 20;

using BmpHeader = std::array<std::uint8_t, kHeaderBytes>;

// The shifts put the low byte first whatever the host's byte order: 0x4D42 becomes 0x42, 0x4D, the
// letters B and M.
void Put16(BmpHeader& header, std::size_t offset, std::uint16_t value) {
    header[offset] = static_cast<std::uint8_t>(value);
    header[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(BmpHeader& header, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        header[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Expects imageBytes already checked by ImageBytes, or the file size could wrap in 32 bits. A 5 ×
// 2 picture has rows of 16 bytes, so 32 image bytes and a file size of 86.
BmpHeader MakeHeader(std::int32_t width, std::int32_t height, std::uint32_t imageBytes) {
    BmpHeader header{};        // reserved fields, resolution and colour counts stay 0
    Put16(header, 0, 0x4D42);  // "BM"
    Put32(header, 2, kHeaderBytes + imageBytes);
    Put32(header, 10, kHeaderBytes);
    Put32(header, 14, kInfoHeaderBytes);
    Put32(header, 18, static_cast<std::uint32_t>(width));
    Put32(header, 22, static_cast<std::uint32_t>(height));  // positive: bottom row first
    Put16(header, 26, 1);                                   // planes
    Put16(header, 28, 24);                                  // bits per pixel
    Put32(header, 30, 0);                                   // BI_RGB, uncompressed
    Put32(header, 34, imageBytes);
    return header;
}

// Returns false so that a failing caller can report and leave in one statement; a null reason
// drops the text.
bool Fail(std::string* reason, const std::string& text) {
    if (reason != nullptr) {
        *reason = text;
    }
    return false;
}

// Bytes of the rows of a BMP file of width × height pixels; false when it cannot be one.
bool ImageBytes(std::int32_t width, std::int32_t height, std::size_t& imageBytes) {
    // The tests run left to right: signs first, as AlignedRowLength hides a negative width as 0,
    // and the header limit last, once imageBytes has been set.
    return width >= 0 && height >= 0 &&
           CheckedBufferSize(static_cast<std::int64_t>(AlignedRowLength(width)), height,
                             imageBytes) &&
           imageBytes <= std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;
}

}  // namespace

bool MakeBmpHeader(std::int32_t width, std::int32_t height,
                   std::array<std::uint8_t, kBmpHeaderBytes>& header) {
    std::size_t imageBytes = 0;
    if (!ImageBytes(width, height, imageBytes)) {
        return false;
    }
    header = MakeHeader(width, height, static_cast<std::uint32_t>(imageBytes));
    return true;
}

bool WriteBmpFile(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                  const std::uint8_t* pixels, std::string* reason) {
    if (pixels == nullptr || width < 0 || height < 0) {
        return Fail(reason, "no picture to write");
    }
    const std::size_t rowBytes = AlignedRowLength(width);
    std::size_t imageBytes = 0;
    if (!ImageBytes(width, height, imageBytes)) {
        return Fail(reason, "picture too large for a BMP file");
    }
    const BmpHeader header = MakeHeader(width, height, static_cast<std::uint32_t>(imageBytes));

    // Whole rows per chunk: 800 pixels make 2400-byte rows, and 1048576 / 2400 gives 436 of them.
    // The inner maximum avoids dividing by 0 at width 0; the outer one keeps a row longer than a
    // chunk from giving 0 rows, with which the loop below would not advance.
    const std::size_t rowsPerChunk =
        std::max<std::size_t>(1, kChunkBytes / std::max<std::size_t>(rowBytes, 1));
    std::vector<std::uint8_t> chunk(std::min<std::size_t>(imageBytes, rowsPerChunk * rowBytes));

    FileReplacer file(path);
    file.Write(header.data(), header.size());
    // At 800 × 600 the loop writes 436 rows, then the remaining 164; it ends early once the file
    // is no longer OK.
    for (std::int32_t row = 0; row < height && file.IsOk();) {
        const auto rows = static_cast<std::int32_t>(
            std::min<std::size_t>(rowsPerChunk, static_cast<std::size_t>(height - row)));
        CopyRows(pixels + static_cast<std::size_t>(row) * rowBytes, rowBytes, chunk.data(),
                 rowBytes, width, rows);
        file.Write(chunk.data(), static_cast<std::size_t>(rows) * rowBytes);
        row += rows;
    }
    // Reached after a failed write as well, since the loop merely stops.
    if (!file.Commit()) {
        return Fail(reason, file.Reason());
    }
    return true;
}
