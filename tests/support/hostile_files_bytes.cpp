#include "tests/support/hostile_files_bytes.h"

#include <array>
#include <cstdlib>

namespace {

void Append16(FileBytes& bytes, std::uint16_t value) {
    bytes.insert(bytes.end(), {std::uint8_t(value), std::uint8_t(value >> 8)});
}

void Append32(FileBytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(std::uint8_t(value >> shift));
    }
}

void AppendBigEndian16(FileBytes& bytes, std::uint16_t value) {
    bytes.insert(bytes.end(), {std::uint8_t(value >> 8), std::uint8_t(value)});
}

void PutBigEndian16(FileBytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes.at(offset) = std::uint8_t(value >> 8);
    bytes.at(offset + 1) = std::uint8_t(value);
}

void PutBigEndian32(FileBytes& bytes, std::size_t offset, std::uint32_t value) {
    PutBigEndian16(bytes, offset, std::uint16_t(value >> 16));
    PutBigEndian16(bytes, offset + 2, std::uint16_t(value));
}

// The 14-byte file header and the 40-byte info header; a colour table follows when colours
// is not 0.
FileBytes BmpHeaders(int width, int heightField, int bitCount, std::uint32_t compression,
                     std::uint32_t imageSize, std::uint32_t colours) {
    const std::uint32_t offset = 14 + 40 + colours * 4;
    FileBytes bytes = {'B', 'M'};
    Append32(bytes, offset + imageSize);
    Append32(bytes, 0);
    Append32(bytes, offset);
    Append32(bytes, 40);
    Append32(bytes, std::uint32_t(width));
    Append32(bytes, std::uint32_t(heightField));
    Append16(bytes, 1);
    Append16(bytes, std::uint16_t(bitCount));
    Append32(bytes, compression);
    Append32(bytes, imageSize);
    Append32(bytes, 2835);  // 72 dpi
    Append32(bytes, 2835);
    Append32(bytes, colours);
    Append32(bytes, 0);
    return bytes;
}

FileBytes Bmp24(int width, int height, int heightField, const FileBytes& bgr) {
    const std::size_t packed = std::size_t(width) * 3, padded = (packed + 3) / 4 * 4;
    FileBytes bytes = BmpHeaders(width, heightField, 24, 0, std::uint32_t(padded * height), 0);
    for (int row = 0; row < height; ++row) {
        const auto begin = bgr.begin() + std::ptrdiff_t(row * packed);
        bytes.insert(bytes.end(), begin, begin + std::ptrdiff_t(packed));
        bytes.insert(bytes.end(), padded - packed, 0);
    }
    return bytes;
}

// Writes Huffman codes most significant bit first, with the 0 byte JPEG puts after each 0xFF.
class JpegBits {
public:
    explicit JpegBits(FileBytes& out) : m_out(out) {}
    void Put(std::uint32_t code, int length) {
        for (int bit = length - 1; bit >= 0; --bit) {
            m_byte = std::uint8_t(m_byte << 1 | ((code >> bit) & 1));
            if (++m_count == 8) {
                Flush();
            }
        }
    }
    // Pads the last byte with 1 bits.
    void Finish() {
        while (m_count != 0) {
            Put(1, 1);
        }
    }

private:
    void Flush() {
        m_out.push_back(m_byte);
        if (m_byte == 0xFF) {
            m_out.push_back(0);
        }
        m_byte = 0;
        m_count = 0;
    }
    FileBytes& m_out;
    std::uint8_t m_byte = 0;
    int m_count = 0;
};

// The usual luminance table for DC differences: the counts of codes of each length 1 to 16,
// then the categories 0 to 11 in code order.
constexpr std::array<std::uint8_t, 16> kDcCodeCounts = {0, 1, 5, 1, 1, 1, 1, 1,
                                                        1, 0, 0, 0, 0, 0, 0, 0};

// Codes and their lengths for the categories of kDcCodeCounts, assigned in canonical order.
std::array<std::pair<std::uint32_t, int>, 12> DcCodes() {
    std::array<std::pair<std::uint32_t, int>, 12> codes{};
    std::uint32_t code = 0;
    int category = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < kDcCodeCounts[length - 1]; ++i) {
            codes[category++] = {code++, length};
        }
        code <<= 1;
    }
    return codes;
}

void Segment(FileBytes& bytes, std::uint8_t marker, const FileBytes& payload) {
    bytes.insert(bytes.end(), {0xFF, marker});
    AppendBigEndian16(bytes, std::uint16_t(payload.size() + 2));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
}

}  // namespace

FileBytes BmpBytes(int width, int height, const FileBytes& bottomUpBgr) {
    return Bmp24(width, height, height, bottomUpBgr);
}

FileBytes TopDownBmpBytes(int width, int height, const FileBytes& topDownBgr) {
    return Bmp24(width, height, -height, topDownBgr);
}

FileBytes TiffBytes(int width, int height, const FileBytes& topDownBgr, int orientation) {
    // The header (8 bytes), the directory of 11 entries (2 + 11 x 12 + 4 bytes), the three
    // bits per sample, then the strip.
    constexpr std::uint16_t kEntries = 11;
    constexpr std::uint32_t kBitsAt = 8 + 2 + kEntries * 12 + 4;
    constexpr std::uint32_t kStripAt = kBitsAt + 6;
    const auto stripBytes = std::uint32_t(topDownBgr.size());
    FileBytes bytes = {'I', 'I', 42, 0};
    Append32(bytes, 8);
    Append16(bytes, kEntries);
    // Tag, type (3: 16 bits, 4: 32 bits), count, value (or where the values are).
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                     std::uint32_t value) {
        Append16(bytes, tag);
        Append16(bytes, type);
        Append32(bytes, count);
        if (type == 3 && count == 1) {
            Append16(bytes, std::uint16_t(value));
            Append16(bytes, 0);
        } else {
            Append32(bytes, value);
        }
    };
    entry(256, 4, 1, std::uint32_t(width));
    entry(257, 4, 1, std::uint32_t(height));
    entry(258, 3, 3, kBitsAt);
    entry(259, 3, 1, 1);  // no compression
    entry(262, 3, 1, 2);  // RGB
    entry(273, 4, 1, kStripAt);
    entry(274, 3, 1, std::uint32_t(orientation));
    entry(277, 3, 1, 3);                      // samples per pixel
    entry(278, 4, 1, std::uint32_t(height));  // rows in the one strip
    entry(279, 4, 1, stripBytes);
    entry(284, 3, 1, 1);  // samples interleaved
    Append32(bytes, 0);   // no further directory
    for (int i = 0; i < 3; ++i) {
        Append16(bytes, 8);
    }
    for (std::size_t i = 0; i + 2 < topDownBgr.size(); i += 3) {
        bytes.insert(bytes.end(), {topDownBgr[i + 2], topDownBgr[i + 1], topDownBgr[i]});
    }
    return bytes;
}

FileBytes Rle8BmpEndingAfterFourPixels(int width, int height, std::uint32_t colour0,
                                       std::uint32_t colour1) {
    const FileBytes data = {4, 1, 0, 1};  // a run of 4 pixels of colour 1; end of picture
    FileBytes bytes = BmpHeaders(width, height, 8, 1, std::uint32_t(data.size()), 2);
    for (std::uint32_t colour : {colour0, colour1}) {
        Append32(bytes, colour & 0xFFFFFF);  // blue, green, red, 0
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

FileBytes CmykJpegOfFourInks() {
    // Stored values per block, in raster order of the blocks: 255 is no ink.
    constexpr std::array<std::array<int, 4>, 4> kBlocks = {{
        {255, 0, 0, 255},     // magenta and yellow: red
        {0, 255, 0, 255},     // cyan and yellow: green
        {0, 0, 255, 255},     // cyan and magenta: blue
        {255, 255, 255, 128}  // black at half strength
    }};
    FileBytes bytes = {0xFF, 0xD8};
    // Adobe's segment: version 100, no flags, transform 0 (the samples are CMYK as stored).
    Segment(bytes, 0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0});
    FileBytes quantisation = {0};
    quantisation.insert(quantisation.end(), 64, 1);  // lossless for DC-only blocks
    Segment(bytes, 0xDB, quantisation);
    FileBytes frame = {8, 0, 16, 0, 16, 4};
    for (std::uint8_t component = 1; component <= 4; ++component) {
        frame.insert(frame.end(), {component, 0x11, 0});
    }
    Segment(bytes, 0xC0, frame);
    FileBytes dcTable = {0x00};
    dcTable.insert(dcTable.end(), kDcCodeCounts.begin(), kDcCodeCounts.end());
    for (std::uint8_t category = 0; category < 12; ++category) {
        dcTable.push_back(category);
    }
    Segment(bytes, 0xC4, dcTable);
    // An AC table with one code, end of block: every block is flat.
    FileBytes acTable = {0x10, 1};
    acTable.insert(acTable.end(), 15, 0);
    acTable.push_back(0x00);
    Segment(bytes, 0xC4, acTable);
    FileBytes scan = {4};
    for (std::uint8_t component = 1; component <= 4; ++component) {
        scan.insert(scan.end(), {component, 0x00});
    }
    scan.insert(scan.end(), {0, 63, 0});
    Segment(bytes, 0xDA, scan);

    const auto dcCodes = DcCodes();
    JpegBits bits(bytes);
    std::array<int, 4> predictions{};
    for (const auto& block : kBlocks) {
        for (int c = 0; c < 4; ++c) {
            // A flat block of value v has the DC coefficient 8 (v - 128).
            const int dc = 8 * (block[c] - 128);
            const int difference = dc - predictions[c];
            predictions[c] = dc;
            int category = 0;
            while ((std::abs(difference) >> category) != 0) {
                ++category;
            }
            bits.Put(dcCodes[category].first, dcCodes[category].second);
            const int extra = difference >= 0 ? difference : difference + (1 << category) - 1;
            bits.Put(std::uint32_t(extra), category);
            bits.Put(0, 1);  // end of block
        }
    }
    bits.Finish();
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

void PutLittleEndian32(FileBytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(offset + i) = std::uint8_t(value >> (8 * i));
    }
}

namespace {

// Calls found(offset of the marker, marker) for each segment before the first scan's data.
template <class Found>
void ForEachJpegSegment(const FileBytes& jpeg, Found found) {
    std::size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        const std::uint8_t marker = jpeg[i + 1];
        const std::size_t length = std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (!found(i, marker) || marker == 0xDA) {
            return;
        }
        i += 2 + length;
    }
}

}  // namespace

std::size_t JpegScanStart(const FileBytes& jpeg) {
    std::size_t start = jpeg.size();
    ForEachJpegSegment(jpeg, [&](std::size_t offset, std::uint8_t marker) {
        if (marker == 0xDA) {
            start = offset + 2 + (std::size_t(jpeg[offset + 2]) << 8 | jpeg[offset + 3]);
        }
        return true;
    });
    return start;
}

void SetJpegSize(FileBytes& jpeg, int width, int height) {
    ForEachJpegSegment(jpeg, [&](std::size_t offset, std::uint8_t marker) {
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            PutBigEndian16(jpeg, offset + 5, std::uint16_t(height));
            PutBigEndian16(jpeg, offset + 7, std::uint16_t(width));
        }
        return !frame;
    });
}

void BreakJpegMarker(FileBytes& jpeg, std::uint8_t marker) {
    ForEachJpegSegment(jpeg, [&](std::size_t offset, std::uint8_t found) {
        if (found == marker) {
            jpeg[offset + 1] = 0x02;
        }
        return found != marker;
    });
}

void SetPngSize(FileBytes& png, std::uint32_t width, std::uint32_t height) {
    // Signature (8), chunk length (4), "IHDR" (4), then width and height.
    PutBigEndian32(png, 16, width);
    PutBigEndian32(png, 20, height);
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 12; i < 12 + 4 + 13; ++i) {  // the chunk's type and data
        crc ^= png[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
        }
    }
    PutBigEndian32(png, 29, ~crc);
}

void InsertExifOrientation(FileBytes& jpeg, int orientation) {
    std::size_t at = 2;
    if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
        at += 2 + (std::size_t(jpeg[4]) << 8 | jpeg[5]);
    }
    // "Exif" and a little-endian TIFF header whose first directory holds one entry: tag
    // 0x0112 (orientation), type 3 (16-bit), one value.
    FileBytes exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0};
    Append16(exif, 0x0112);
    Append16(exif, 3);
    Append32(exif, 1);
    Append16(exif, std::uint16_t(orientation));
    Append16(exif, 0);
    Append32(exif, 0);  // no further directory
    FileBytes segment;
    Segment(segment, 0xE1, exif);
    jpeg.insert(jpeg.begin() + std::ptrdiff_t(at), segment.begin(), segment.end());
}
