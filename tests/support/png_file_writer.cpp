/*
 * Assembles PNG files chunk by chunk without a compression library, so the caller decides which
 * extra chunks stand before and after the pixel data and whether their checksums are right. The
 * chunk makers return type and data only; PngChunkBytes adds length and checksum when the file is
 * put together. PngFileBytes sends the rows through StoredZlib, which wraps them uncompressed, so
 * the file is larger than its samples.
 */
#include "tests/support/png_file_writer.h"

#include <algorithm>
#include <cstddef>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(std::uint8_t(value >> shift));
    }
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction makes a mask of all ones when the low bit is set and zero otherwise,
            // so the polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
        }
    }
    return ~crc;
}

}  // namespace

PngChunk SrgbChunk() {
    return {"sRGB", {0}};
}

// The value goes in as given: a gamma of 1/2.2 is passed as 45455 and stored as 00 00 B1 8F.
PngChunk GammaChunk(std::uint32_t gammaTimes100000) {
    PngChunk chunk{"gAMA", {}};
    Append32(chunk.data, gammaTimes100000);
    return chunk;
}

PngChunk ChromaticitiesChunk(const std::array<std::uint32_t, 8>& xyTimes100000) {
    PngChunk chunk{"cHRM", {}};
    for (std::uint32_t value : xyTimes100000) {
        Append32(chunk.data, value);
    }
    return chunk;
}

PngChunk IccProfileChunk(const Bytes& profile) {
    static constexpr char kName[] = "ICC profile";
    PngChunk chunk{"iCCP", Bytes(kName, kName + sizeof kName)};  // the name and its end
    chunk.data.push_back(0);                                     // compression method 0, zlib
    const Bytes stream = StoredZlib(profile);
    chunk.data.insert(chunk.data.end(), stream.begin(), stream.end());
    return chunk;
}

Bytes PngChunkBytes(const PngChunk& chunk) {
    Bytes bytes;
    Append32(bytes, std::uint32_t(chunk.data.size()));
    bytes.insert(bytes.end(), chunk.type.begin(), chunk.type.end());
    bytes.insert(bytes.end(), chunk.data.begin(), chunk.data.end());
    // The checksum covers type and data but not the length, hence the 4 bytes skipped. Flipping
    // its lowest bit is enough to make it wrong.
    Append32(bytes, Crc32(bytes.data() + 4, bytes.size() - 4) ^ (chunk.damagedCheckSum ? 1 : 0));
    return bytes;
}

Bytes StoredZlib(const Bytes& data) {
    Bytes stream = {0x78, 0x01};  // deflate with a 32 KB window, no dictionary
    std::size_t done = 0;
    // A stored block holds at most 65535 bytes: 70000 bytes become blocks of 65535 and 4465. The
    // body runs once even for empty data, because the stream needs a block marked as last.
    do {
        const std::size_t length = std::min<std::size_t>(data.size() - done, 0xFFFF);
        const bool last = done + length == data.size();
        // Block lengths are little-endian and followed by their complement, unlike the big-endian
        // checksum at the end of the stream.
        stream.insert(stream.end(),
                      {std::uint8_t(last ? 1 : 0), std::uint8_t(length), std::uint8_t(length >> 8),
                       std::uint8_t(~length), std::uint8_t(~length >> 8)});
        stream.insert(stream.end(), data.begin() + std::ptrdiff_t(done),
                      data.begin() + std::ptrdiff_t(done + length));
        done += length;
    } while (done < data.size());
    // Adler-32 of the data before wrapping: the single byte 0x61 gives a = 98 and b = 98, stored
    // as 0x00620062.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Append32(stream, b << 16 | a);
    return stream;
}

// The samples must hold at least width * height * samplesPerPixel bytes, rows top first without
// padding; a shorter vector would be read past its end.
Bytes PngFileBytes(int width, int height, int samplesPerPixel, const Bytes& samples,
                   const std::vector<PngChunk>& chunks, const std::vector<PngChunk>& afterData) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngChunk header{"IHDR", {}};
    Append32(header.data, std::uint32_t(width));
    Append32(header.data, std::uint32_t(height));
    // 8 bits a sample; colour type 2 (RGB) or 6 (RGB and alpha); deflate, filters, no interlace.
    header.data.insert(header.data.end(), {8, std::uint8_t(samplesPerPixel == 4 ? 6 : 2), 0, 0, 0});
    std::vector<PngChunk> all = {header};
    all.insert(all.end(), chunks.begin(), chunks.end());
    // Each row after a filter byte of 0, none.
    const std::size_t rowBytes = std::size_t(width) * std::size_t(samplesPerPixel);
    Bytes filtered;
    for (int y = 0; y < height; ++y) {
        filtered.push_back(0);
        // Two RGB pixels make a 6-byte row, 7 with its filter byte.
        const auto row = samples.begin() + std::ptrdiff_t(std::size_t(y) * rowBytes);
        filtered.insert(filtered.end(), row, row + std::ptrdiff_t(rowBytes));
    }
    all.push_back({"IDAT", StoredZlib(filtered)});
    all.insert(all.end(), afterData.begin(), afterData.end());
    all.push_back({"IEND", {}});
    for (const PngChunk& chunk : all) {
        const Bytes bytes = PngChunkBytes(chunk);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}
