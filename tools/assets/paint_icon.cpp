// Paints the program's icon and writes it as a Windows .ico file holding 48 x 48, 32 x 32 and
// 16 x 16 images at 4, 8 and 24 bits per pixel each. Usage: contoura_paint_icon OUTPUT_FILE
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "tools/assets/icon_art.h"
#include "tools/assets/raster.h"

namespace {

constexpr int kSizes[] = {48, 32, 16};
constexpr int kDepths[] = {4, 8, 24};
constexpr int kDirectoryEntryBytes = 16;
constexpr int kHeaderBytes = 40;

// Art colours first, then the 6 x 6 x 6 colour cube and greys to fill 2^depth entries; black
// stays at index 0 for the transparent pixels.
std::vector<Rgb> PaletteFor(int depth) {
    std::vector<Rgb> palette = IconArtColours();
    if (depth == 8) {
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b) {
                    palette.push_back({r * 51, g * 51, b * 51});
                }
            }
        }
        for (int level = 1; palette.size() < 256; ++level) {
            const int grey = level * 10;
            palette.push_back({grey, grey, grey});
        }
    }
    palette.resize(size_t{1} << depth);
    return palette;
}

// Index of the palette entry nearest to c; the first one wins a tie.
uint8_t NearestIndex(const std::vector<Rgb>& palette, Rgb c) {
    size_t best = 0;
    int bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].r - c.r;
        const int dg = palette[i].g - c.g;
        const int db = palette[i].b - c.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

// Bytes of one bitmap row of width pixels at depth bits, padded to 4 bytes.
size_t RowBytes(int width, int depth) {
    return (static_cast<size_t>(width) * depth + 31) / 32 * 4;
}

// One image's data: header with the height doubled for the mask, palette, colour rows and
// 1-bit mask rows (1 = transparent), both bottom row first.
std::vector<uint8_t> EncodeImage(const IconImage& image, int depth) {
    const int n = image.size;
    const std::vector<Rgb> palette = depth <= 8 ? PaletteFor(depth) : std::vector<Rgb>{};
    const size_t colourRow = RowBytes(n, depth);
    const size_t maskRow = RowBytes(n, 1);
    std::vector<uint8_t> out;
    PutLe32(out, kHeaderBytes);
    PutLe32(out, static_cast<uint32_t>(n));
    PutLe32(out, static_cast<uint32_t>(2 * n));
    PutLe16(out, 1);
    PutLe16(out, static_cast<uint32_t>(depth));
    PutLe32(out, 0);
    PutLe32(out, static_cast<uint32_t>((colourRow + maskRow) * n));
    for (int i = 0; i < 4; ++i) {
        PutLe32(out, 0);
    }
    for (const Rgb& c : palette) {
        out.insert(out.end(), {static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.g),
                               static_cast<uint8_t>(c.r), 0});
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(colourRow, 0);
        for (int x = 0; x < n; ++x) {
            const size_t at = static_cast<size_t>(y) * n + x;
            // Masked pixels are black, so that they take palette entry 0.
            const Rgb c = image.opaque[at] ? image.colours[at] : Rgb{};
            if (depth == 24) {
                row[3 * x] = static_cast<uint8_t>(c.b);
                row[3 * x + 1] = static_cast<uint8_t>(c.g);
                row[3 * x + 2] = static_cast<uint8_t>(c.r);
            } else if (depth == 8) {
                row[x] = NearestIndex(palette, c);
            } else {
                // The first pixel of a byte is its high nibble.
                row[x / 2] |= NearestIndex(palette, c) << (x % 2 == 0 ? 4 : 0);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        for (int x = 0; x < n; ++x) {
            if (!image.opaque[static_cast<size_t>(y) * n + x]) {
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> EncodeIcon() {
    std::vector<std::vector<uint8_t>> images;
    std::vector<uint8_t> out;
    PutLe16(out, 0);
    PutLe16(out, 1);  // 1: icon, not cursor
    PutLe16(out, static_cast<uint32_t>(std::size(kSizes) * std::size(kDepths)));
    size_t offset = 6 + kDirectoryEntryBytes * std::size(kSizes) * std::size(kDepths);
    for (const int size : kSizes) {
        const IconImage image = RenderIcon(size);
        for (const int depth : kDepths) {
            images.push_back(EncodeImage(image, depth));
            out.push_back(static_cast<uint8_t>(size));
            out.push_back(static_cast<uint8_t>(size));
            out.push_back(static_cast<uint8_t>(depth == 4 ? 16 : 0));  // palette entries, < 256
            out.push_back(0);
            PutLe16(out, 1);
            PutLe16(out, static_cast<uint32_t>(depth));
            PutLe32(out, static_cast<uint32_t>(images.back().size()));
            PutLe32(out, static_cast<uint32_t>(offset));
            offset += images.back().size();
        }
    }
    for (const std::vector<uint8_t>& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    return WriteWholeFile(argv[1], EncodeIcon()) ? 0 : 1;
}
