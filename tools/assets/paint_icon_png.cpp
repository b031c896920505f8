// Paints the program's icon at one size and writes it as a PNG file with 8-bit RGBA pixels, the
// tile's coverage as alpha, for the desktop's icon theme. Usage: contoura_paint_icon_png SIZE
// OUTPUT_FILE, SIZE one of 16, 24, 32, 48, 64, 128 and 256.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assets/icon_art.h"
#include "tools/assets/raster.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgba = 6;
// Every row starts with its filter type; 0 is None.
constexpr uint8_t kFilterNone = 0;

void PutBe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
    }
}

// Appends a chunk: length, type, data and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutBe32(out, static_cast<uint32_t>(crc));
}

// The PNG file's bytes; empty when zlib fails.
std::vector<uint8_t> EncodePng(const IconImage& image) {
    const int n = image.size;
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(n) * (1 + 4 * static_cast<size_t>(n)));
    for (int y = 0; y < n; ++y) {
        rows.push_back(kFilterNone);
        for (int x = 0; x < n; ++x) {
            const size_t at = static_cast<size_t>(y) * n + x;
            const Rgb c = image.colours[at];
            rows.insert(rows.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                     static_cast<uint8_t>(c.b), image.coverage[at]});
        }
    }
    uLongf compressedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    compressed.resize(compressedSize);

    std::vector<uint8_t> header;
    PutBe32(header, static_cast<uint32_t>(n));
    PutBe32(header, static_cast<uint32_t>(n));
    // Bit depth, colour type, then deflate, adaptive filtering and no interlace, all 0.
    header.insert(header.end(), {kBitDepth, kColourTypeRgba, 0, 0, 0});

    std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", compressed);
    PutChunk(out, "IEND", {});
    return out;
}

bool IsIconSize(int size) {
    for (const int known : kSizes) {
        if (size == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (!IsIconSize(size)) {
        std::fprintf(stderr,
                     "usage: %s SIZE OUTPUT_FILE, SIZE one of 16, 24, 32, 48, 64, 128 and 256\n",
                     argv[0]);
        return 2;
    }
    const std::vector<uint8_t> png = EncodePng(RenderIcon(size));
    if (png.empty()) {
        std::fprintf(stderr, "cannot compress the %d px icon\n", size);
        return 1;
    }
    return WriteWholeFile(argv[2], png) ? 0 : 1;
}
