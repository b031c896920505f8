// Reading the committed icon file: its directory, and the colour bits and mask of each image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/resources/asset_bytes.h"

inline constexpr int kIconEntries = 9;
inline constexpr size_t kIconDirectoryBytes = 6;
inline constexpr size_t kIconEntryBytes = 16;

inline const std::vector<uint8_t>& Icon() {
    static const std::vector<uint8_t> bytes = ReadAssetBytes(CONTOURA_ICON_FILE);
    return bytes;
}

struct DirectoryEntry {
    int width = 0;
    int height = 0;
    int colourCount = 0;
    int planes = 0;
    int depth = 0;
    size_t bytes = 0;
    size_t offset = 0;
};

inline DirectoryEntry EntryAt(int index) {
    const std::vector<uint8_t>& icon = Icon();
    const size_t at = kIconDirectoryBytes + kIconEntryBytes * index;
    DirectoryEntry entry;
    entry.width = static_cast<int>(LittleEndianField(icon, at, 1));
    entry.height = static_cast<int>(LittleEndianField(icon, at + 1, 1));
    entry.colourCount = static_cast<int>(LittleEndianField(icon, at + 2, 1));
    entry.planes = static_cast<int>(LittleEndianField(icon, at + 4, 2));
    entry.depth = static_cast<int>(LittleEndianField(icon, at + 6, 2));
    entry.bytes = LittleEndianField(icon, at + 8, 4);
    entry.offset = LittleEndianField(icon, at + 12, 4);
    return entry;
}

// Index of the directory entry of that size and depth; -1 when there is none.
inline int FindEntry(int size, int depth) {
    for (int i = 0; i < kIconEntries; ++i) {
        const DirectoryEntry entry = EntryAt(i);
        if (entry.width == size && entry.height == size && entry.depth == depth) {
            return i;
        }
    }
    return -1;
}

// Offset of the first colour row (the bottom row of the image) of an entry.
inline size_t ColourRowsAt(const DirectoryEntry& entry) {
    return entry.offset + 40 + (entry.depth <= 8 ? size_t{4} << entry.depth : 0);
}

inline size_t ColourRowBytes(const DirectoryEntry& entry) {
    return (static_cast<size_t>(entry.width) * entry.depth + 31) / 32 * 4;
}

inline size_t MaskRowBytes(const DirectoryEntry& entry) {
    return (static_cast<size_t>(entry.width) + 31) / 32 * 4;
}

// True where the mask hides the pixel at column x of row y counted from the top.
inline bool Masked(const DirectoryEntry& entry, int x, int y) {
    const size_t rows = ColourRowsAt(entry) + ColourRowBytes(entry) * entry.height;
    const size_t at = rows + MaskRowBytes(entry) * (entry.height - 1 - y) + x / 8;
    return (LittleEndianField(Icon(), at, 1) & (0x80u >> (x % 8))) != 0;
}

// The colour the colour bits of pixel (x, y from the top) stand for, as 0xRRGGBB.
inline uint32_t ColourBits(const DirectoryEntry& entry, int x, int y) {
    const size_t row = ColourRowsAt(entry) + ColourRowBytes(entry) * (entry.height - 1 - y);
    if (entry.depth == 24) {
        // Blue, green, red read little-endian give 0xRRGGBB, as palette entries do.
        return LittleEndianField(Icon(), row + 3 * x, 3);
    }
    uint32_t index = LittleEndianField(Icon(), row + x * entry.depth / 8, 1);
    if (entry.depth == 4) {
        index = x % 2 == 0 ? index >> 4 : index & 0xF;
    }
    return LittleEndianField(Icon(), entry.offset + 40 + 4 * index, 3);
}

struct IconVariant {
    int size;
    int depth;
};

inline void PrintTo(const IconVariant& variant, std::ostream* out) {
    *out << variant.size << " x " << variant.size << " pixels, " << variant.depth
         << " bits per pixel";
}

// The nine images the file holds.
inline constexpr IconVariant kIconVariants[] = {{48, 4},  {48, 8}, {48, 24}, {32, 4}, {32, 8},
                                                {32, 24}, {16, 4}, {16, 8},  {16, 24}};

inline std::string VariantName(const testing::TestParamInfo<IconVariant>& info) {
    return std::to_string(info.param.size) + "px" + std::to_string(info.param.depth) + "bpp";
}

// The tests of each image; instantiated over kIconVariants in icon_file_test.cpp.
class IconVariantTest : public testing::TestWithParam<IconVariant> {};
