// Outputs over FileReplacer or standard output; BMP rows in chunks, PNG through the codec.

#include "tools/edges/edge_output.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "imaging/bgr_buffer.h"
#include "imaging/bmp_writer.h"
#include "platform/image_codec.h"
#include "tools/edges/standard_output.h"

namespace {

// Padded rows are handed to the output in chunks of about this many bytes.
constexpr std::size_t kChunkBytes = 1 << 20;

}  // namespace

EdgeOutput::EdgeOutput(const std::filesystem::path& target, FileFlush flush) {
    // For "-" m_file stays null, and the other methods choose between file and standard output by
    // that.
    if (target != kStandardStream) {
        m_file = std::make_unique<FileReplacer>(target, flush);
    }
}

EdgeOutput::~EdgeOutput() = default;

bool EdgeOutput::Write(const void* data, std::size_t size) {
    if (m_file) {
        return m_file->Write(data, size);
    }
    // After the first failure nothing more is sent, so m_strReason keeps the first cause and no
    // later bytes follow a gap.
    if (!m_bFailed && size > 0 && !WriteToStandardOutput(data, size, m_strReason)) {
        m_bFailed = true;
    }
    return !m_bFailed;
}

bool EdgeOutput::Commit() {
    // Bytes sent to standard output cannot be taken back, so there this only reports whether an
    // earlier write failed.
    return m_file ? m_file->Commit() : !m_bFailed;
}

const std::string& EdgeOutput::Reason() const {
    return m_file ? m_file->Reason() : m_strReason;
}

BmpRowWriter::BmpRowWriter(EdgeOutput& output, std::int32_t width)
    : m_output(output), m_width(width) {}

bool BmpRowWriter::WriteHeader(std::int32_t height, std::string& reason) {
    std::array<std::uint8_t, kBmpHeaderBytes> header{};
    // Checked before anything is written, so a size that does not fit leaves the output without a
    // single byte.
    if (!MakeBmpHeader(m_width, height, header)) {
        reason = "picture too large for a BMP file";
        return false;
    }
    // Must run before WriteRows, which takes a null m_chunk to mean that rows need no padding.
    if (!RowsArePacked(m_width)) {
        const std::size_t rowBytes = AlignedRowLength(m_width);
        // Width 1001 gives 3003 pixel bytes, padded to 3004, so 1048576 / 3004 = 349 rows; a row
        // longer than a chunk still gets room for one.
        m_chunkRows = std::max<std::size_t>(1, kChunkBytes / rowBytes);
        // Zeroed once: the padding bytes are never written after.
        m_chunk = std::make_unique<std::uint8_t[]>(m_chunkRows * rowBytes);
    }
    if (!m_output.Write(header.data(), header.size())) {
        reason = m_output.Reason();
        return false;
    }
    return true;
}

// Sets no reason itself; on false the caller asks the output for it.
bool BmpRowWriter::WriteRows(const std::uint8_t* rows, std::size_t rowStride, std::int32_t count) {
    const std::size_t pixelBytes = PackedRowLength(m_width);
    const auto rowCount = static_cast<std::size_t>(std::max(count, 0));
    if (!m_chunk) {
        // Rows without gaps go out in one call; otherwise each is written alone to skip the bytes
        // between them.
        if (rowStride == pixelBytes) {
            return m_output.Write(rows, rowCount * pixelBytes);
        }
        for (std::size_t row = 0; row < rowCount; ++row) {
            if (!m_output.Write(rows + row * rowStride, pixelBytes)) {
                return false;
            }
        }
        return true;
    }
    const std::size_t rowBytes = AlignedRowLength(m_width);
    for (std::size_t done = 0; done < rowCount;) {
        // With 349 rows to a chunk, 800 rows go out as 349, 349 and 102; the last write stops at
        // its own rows, leaving out stale ones behind them.
        const std::size_t chunk = std::min(m_chunkRows, rowCount - done);
        for (std::size_t row = 0; row < chunk; ++row) {
            std::memcpy(m_chunk.get() + row * rowBytes, rows + (done + row) * rowStride,
                        pixelBytes);
        }
        if (!m_output.Write(m_chunk.get(), chunk * rowBytes)) {
            return false;
        }
        done += chunk;
    }
    return true;
}

bool WritePng(EdgeOutput& output, std::int32_t width, std::int32_t height, const std::uint8_t* rows,
              std::size_t rowStride, std::string& reason) {
    // The buffer starts with the bottom row; the file starts with the top one.
    const std::uint8_t* topRow = rows + static_cast<std::size_t>(height - 1) * rowStride;
    std::vector<std::uint8_t> png;
    // The negative stride walks the buffer backwards: 3 rows of 12 bytes are read at offsets 24,
    // 12 and 0. Height must be at least 1, or the offset of topRow wraps around.
    if (!EncodePng(width, height, topRow, -static_cast<std::ptrdiff_t>(rowStride), png, reason)) {
        return false;
    }
    // The whole PNG is in memory by now, so a failed encoding has written nothing.
    if (!output.Write(png.data(), png.size())) {
        reason = output.Reason();
        return false;
    }
    return true;
}
