#include "platform/picture_bytes/bmp_completion.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

std::uint32_t Read16(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

std::uint32_t Read32(const Bytes& bytes, std::size_t at) {
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = std::uint8_t(value >> (8 * i));
    }
}

// The fields of the info header that decide the pixel data's layout.
struct BmpLayout {
    std::int64_t width, height;  // height without its sign
    bool topDown;
    std::uint32_t bitCount, compression, dataOffset, headerBytes, colours;
};

BmpLayout Layout(const Bytes& bmp) {
    const auto heightField = static_cast<std::int32_t>(Read32(bmp, 22));
    const std::uint32_t bitCount = Read16(bmp, 28);
    std::uint32_t colours = Read32(bmp, 46);
    if (colours == 0 && bitCount <= 8) {
        colours = 1u << bitCount;
    }
    return {static_cast<std::int32_t>(Read32(bmp, 18)),
            std::abs(std::int64_t{heightField}),
            heightField < 0,
            bitCount,
            Read32(bmp, 30),
            Read32(bmp, 10),
            Read32(bmp, 14),
            colours};
}

// The 8-bit rows, bottom row first, that the run-length data from offset paints: each byte
// pair is a run (a count and a colour), or an escape (0 then 0: end of line, 1: end of
// picture, 2: move right and up, 3 or more: that many literal pixels, padded to 16 bits).
// Empty when the file ends inside a literal's pixels, which Qt's reader refuses.
Bytes PaintRuns(const Bytes& bmp, const BmpLayout& layout, std::size_t rowBytes) {
    Bytes rows(rowBytes * static_cast<std::size_t>(layout.height), 0);
    const bool four = layout.compression == kRle4;
    std::int64_t x = 0, y = 0;
    auto paint = [&](std::uint8_t colour) {
        if (x < layout.width && y < layout.height) {
            rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x)] = colour;
        }
        ++x;
    };
    std::size_t i = layout.dataOffset;
    while (i + 2 <= bmp.size() && y < layout.height) {
        const std::uint8_t count = bmp[i], value = bmp[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k) {
                paint(four ? std::uint8_t(k % 2 == 0 ? value >> 4 : value & 15) : value);
            }
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (i + 2 > bmp.size()) {
                break;
            }
            x += bmp[i];
            y += bmp[i + 1];
            i += 2;
        } else {
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (bytes > bmp.size() - i) {
                return {};
            }
            for (int k = 0; k < value; ++k) {
                const std::uint8_t byte = bmp[i + std::size_t(four ? k / 2 : k)];
                paint(four ? std::uint8_t(k % 2 == 0 ? byte >> 4 : byte & 15) : byte);
            }
            i += (bytes + 1) / 2 * 2;
        }
    }
    return rows;
}

// The uncompressed 8-bit file of the same picture and palette; the file as it is when its runs
// cannot be painted.
void ExpandRuns(Bytes& bmp, const BmpLayout& layout) {
    const std::size_t rowBytes = (static_cast<std::size_t>(layout.width) + 3) / 4 * 4;
    const Bytes rows = PaintRuns(bmp, layout, rowBytes);
    if (rows.empty()) {
        return;
    }
    // The info header and the palette end inside the file (CompleteBmp sees to it).
    const std::size_t paletteStart = kFileHeaderBytes + layout.headerBytes;
    const std::size_t paletteBytes =
        std::min<std::size_t>(std::size_t(layout.colours) * 4, bmp.size() - paletteStart);
    Bytes plain(bmp.begin(), bmp.begin() + std::ptrdiff_t(kFileHeaderBytes + kInfoHeaderBytes));
    // The palette comes right after a plain info header, whatever header the file had.
    plain[14] = std::uint8_t(kInfoHeaderBytes);
    plain[15] = plain[16] = plain[17] = 0;
    plain.insert(plain.end(), bmp.begin() + std::ptrdiff_t(paletteStart),
                 bmp.begin() + std::ptrdiff_t(paletteStart + paletteBytes));
    plain.resize(kFileHeaderBytes + kInfoHeaderBytes + std::size_t(layout.colours) * 4, 0);
    const std::size_t dataOffset = plain.size();
    plain.insert(plain.end(), rows.begin(), rows.end());
    Put32(plain, 2, static_cast<std::uint32_t>(plain.size()));
    Put32(plain, 10, static_cast<std::uint32_t>(dataOffset));
    plain[28] = 8;
    plain[29] = 0;
    Put32(plain, 30, kUncompressed);
    Put32(plain, 34, static_cast<std::uint32_t>(rows.size()));
    Put32(plain, 46, layout.colours);
    bmp = std::move(plain);
}

}  // namespace

bool IsBmp(const Bytes& file) {
    return file.size() >= kFileHeaderBytes + kInfoHeaderBytes && file[0] == 'B' && file[1] == 'M' &&
           Read32(file, 14) >= kInfoHeaderBytes;
}

bool BmpSize(const Bytes& bmp, std::int64_t& width, std::int64_t& height) {
    if (!IsBmp(bmp)) {
        return false;
    }
    const BmpLayout layout = Layout(bmp);
    width = layout.width;
    height = layout.height;
    return true;
}

void CompleteBmp(Bytes& bmp) {
    if (!IsBmp(bmp)) {
        return;
    }
    BmpLayout layout = Layout(bmp);
    // Qt's reader takes the pixel data from the offset the header gives, or from the end of the
    // palette when the offset points inside the headers.
    const std::uint64_t paletteEnd = kFileHeaderBytes + std::uint64_t{layout.headerBytes} +
                                     (layout.bitCount <= 8 ? std::uint64_t{layout.colours} * 4 : 0);
    const std::uint64_t dataStart = std::max<std::uint64_t>(layout.dataOffset, paletteEnd);
    // It refuses a file that ends inside its info header or its palette, or that holds no byte
    // of pixel data at all, and so does Windows' decoder as long as the file is not made whole:
    // such a file stays as it is.
    if (layout.width <= 0 || layout.height <= 0 || dataStart >= bmp.size()) {
        return;
    }
    const bool runs = (layout.compression == kRle8 && layout.bitCount == 8) ||
                      (layout.compression == kRle4 && layout.bitCount == 4);
    const bool knownDepth = layout.bitCount == 1 || layout.bitCount == 2 || layout.bitCount == 4 ||
                            layout.bitCount == 8 || layout.bitCount == 16 ||
                            layout.bitCount == 24 || layout.bitCount == 32;
    const bool plain =
        (layout.compression == kUncompressed || layout.compression == kBitFields) && knownDepth;
    if (runs ? layout.topDown || layout.colours > 256 : !plain) {
        return;
    }
    layout.dataOffset = static_cast<std::uint32_t>(dataStart);
    Put32(bmp, 10, layout.dataOffset);
    if (runs) {
        ExpandRuns(bmp, layout);
        return;
    }
    const std::uint64_t rowBytes = (std::uint64_t(layout.width) * layout.bitCount + 31) / 32 * 4;
    const std::uint64_t whole = layout.dataOffset + rowBytes * std::uint64_t(layout.height);
    if (bmp.size() < whole) {
        bmp.resize(static_cast<std::size_t>(whole), 0);
    }
}
