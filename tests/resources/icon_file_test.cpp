// The committed icon: a directory of 48, 32 and 16 px images at 4, 8 and 24 bits per pixel,
// each a bitmap with a mask that hides the tile's outside, and every image readable through
// Qt's decoder with the same picture at every depth.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include "tests/resources/asset_bytes.h"

namespace {

constexpr int kEntries = 9;
constexpr size_t kDirectoryBytes = 6;
constexpr size_t kEntryBytes = 16;

const std::vector<uint8_t>& Icon() {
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

DirectoryEntry EntryAt(int index) {
    const std::vector<uint8_t>& icon = Icon();
    const size_t at = kDirectoryBytes + kEntryBytes * index;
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
int FindEntry(int size, int depth) {
    for (int i = 0; i < kEntries; ++i) {
        const DirectoryEntry entry = EntryAt(i);
        if (entry.width == size && entry.height == size && entry.depth == depth) {
            return i;
        }
    }
    return -1;
}

// Offset of the first colour row (the bottom row of the image) of an entry.
size_t ColourRowsAt(const DirectoryEntry& entry) {
    return entry.offset + 40 + (entry.depth <= 8 ? size_t{4} << entry.depth : 0);
}

size_t ColourRowBytes(const DirectoryEntry& entry) {
    return (static_cast<size_t>(entry.width) * entry.depth + 31) / 32 * 4;
}

size_t MaskRowBytes(const DirectoryEntry& entry) {
    return (static_cast<size_t>(entry.width) + 31) / 32 * 4;
}

// True where the mask hides the pixel at column x of row y counted from the top.
bool Masked(const DirectoryEntry& entry, int x, int y) {
    const size_t rows = ColourRowsAt(entry) + ColourRowBytes(entry) * entry.height;
    const size_t at = rows + MaskRowBytes(entry) * (entry.height - 1 - y) + x / 8;
    return (LittleEndianField(Icon(), at, 1) & (0x80u >> (x % 8))) != 0;
}

// The colour the colour bits of pixel (x, y from the top) stand for, as 0xRRGGBB.
uint32_t ColourBits(const DirectoryEntry& entry, int x, int y) {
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

QImage DecodeWithQt(int index) {
    QImageReader reader(QString::fromUtf8(CONTOURA_ICON_FILE), "ico");
    if (!reader.jumpToImage(index)) {
        return {};
    }
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

TEST(IconFile, DirectoryListsNineIconImages) {
    ASSERT_GE(Icon().size(), kDirectoryBytes + kEntryBytes * kEntries);
    EXPECT_EQ(LittleEndianField(Icon(), 0, 2), 0u);
    EXPECT_EQ(LittleEndianField(Icon(), 2, 2), 1u);  // 1: icon, not cursor
    EXPECT_EQ(LittleEndianField(Icon(), 4, 2), static_cast<uint32_t>(kEntries));
}

TEST(IconFile, ImagesFollowTheDirectoryWithoutGapsOrOverlaps) {
    std::vector<std::pair<size_t, size_t>> spans;
    for (int i = 0; i < kEntries; ++i) {
        spans.emplace_back(EntryAt(i).offset, EntryAt(i).bytes);
    }
    std::sort(spans.begin(), spans.end());
    size_t next = kDirectoryBytes + kEntryBytes * kEntries;
    for (const auto& [offset, bytes] : spans) {
        EXPECT_EQ(offset, next);
        next = offset + bytes;
    }
    EXPECT_EQ(next, Icon().size());
}

TEST(IconFile, QtCountsNineImages) {
    QImageReader reader(QString::fromUtf8(CONTOURA_ICON_FILE), "ico");
    EXPECT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), kEntries);
}

struct IconVariant {
    int size;
    int depth;
};

void PrintTo(const IconVariant& variant, std::ostream* out) {
    *out << variant.size << " x " << variant.size << " pixels, " << variant.depth
         << " bits per pixel";
}

class IconVariantTest : public testing::TestWithParam<IconVariant> {};

TEST_P(IconVariantTest, EntryDescribesABitmapWithItsMask) {
    const auto [size, depth] = GetParam();
    const int index = FindEntry(size, depth);
    ASSERT_GE(index, 0);
    const DirectoryEntry entry = EntryAt(index);
    EXPECT_EQ(entry.colourCount, depth == 4 ? 16 : 0);
    EXPECT_EQ(entry.planes, 1);

    const size_t paletteBytes = depth <= 8 ? size_t{4} << depth : 0;
    const size_t colourRow = (static_cast<size_t>(size) * depth + 31) / 32 * 4;
    const size_t maskRow = (static_cast<size_t>(size) + 31) / 32 * 4;
    EXPECT_EQ(entry.bytes, 40 + paletteBytes + (colourRow + maskRow) * size);

    const std::vector<uint8_t>& icon = Icon();
    EXPECT_EQ(LittleEndianField(icon, entry.offset, 4), 40u);
    EXPECT_EQ(LittleEndianField(icon, entry.offset + 4, 4), static_cast<uint32_t>(size));
    // The height counts the colour rows and the mask rows.
    EXPECT_EQ(LittleEndianField(icon, entry.offset + 8, 4), static_cast<uint32_t>(2 * size));
    EXPECT_EQ(LittleEndianField(icon, entry.offset + 12, 2), 1u);
    EXPECT_EQ(LittleEndianField(icon, entry.offset + 14, 2), static_cast<uint32_t>(depth));
    EXPECT_EQ(LittleEndianField(icon, entry.offset + 16, 4), 0u);
}

TEST_P(IconVariantTest, MaskHidesTheCornersAndKeepsTheMiddle) {
    const auto [size, depth] = GetParam();
    const int index = FindEntry(size, depth);
    ASSERT_GE(index, 0);
    const DirectoryEntry entry = EntryAt(index);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
        EXPECT_TRUE(Masked(entry, x, y)) << x << ", " << y;
    }
    for (int y = 3; y < size - 3; ++y) {
        for (int x = 3; x < size - 3; ++x) {
            ASSERT_FALSE(Masked(entry, x, y)) << x << ", " << y;
        }
    }
}

TEST_P(IconVariantTest, HiddenPixelsHaveBlackColourBits) {
    // Windows draws (screen AND mask) XOR colour, so a hidden pixel must be black to stay clear.
    const auto [size, depth] = GetParam();
    const int index = FindEntry(size, depth);
    ASSERT_GE(index, 0);
    const DirectoryEntry entry = EntryAt(index);
    int hidden = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (Masked(entry, x, y)) {
                ++hidden;
                ASSERT_EQ(ColourBits(entry, x, y), 0u) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(hidden, 0);
}

TEST_P(IconVariantTest, QtDecodesItAtItsSize) {
    const auto [size, depth] = GetParam();
    const QImage image = DecodeWithQt(FindEntry(size, depth));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), size);
    EXPECT_EQ(image.height(), size);
}

// Qt's decoder applies the mask of palette images only, and the true-colour image of each size
// is the reference the palette images are compared with.
class IconPaletteImageTest : public IconVariantTest {};

TEST_P(IconPaletteImageTest, QtTurnsTheMaskIntoTransparency) {
    const auto [size, depth] = GetParam();
    const int index = FindEntry(size, depth);
    ASSERT_GE(index, 0);
    const DirectoryEntry entry = EntryAt(index);
    const QImage image = DecodeWithQt(index);
    ASSERT_EQ(image.size(), QSize(size, size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            ASSERT_EQ(qAlpha(image.pixel(x, y)), Masked(entry, x, y) ? 0 : 255) << x << ", " << y;
        }
    }
}

TEST_P(IconPaletteImageTest, QtDecodesTheSamePictureAsTheTrueColourImage) {
    const auto [size, depth] = GetParam();
    const int index = FindEntry(size, depth);
    ASSERT_GE(index, 0);
    const DirectoryEntry entry = EntryAt(index);
    const QImage image = DecodeWithQt(index);
    const QImage reference = DecodeWithQt(FindEntry(size, 24));
    ASSERT_EQ(image.size(), QSize(size, size));
    ASSERT_EQ(reference.size(), QSize(size, size));
    int64_t difference = 0;
    int shown = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (Masked(entry, x, y)) {
                continue;
            }
            const QRgb a = image.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            ++shown;
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    }
    ASSERT_GT(shown, 0);
    // Mean over the three channels of the shown pixels, in 8-bit steps.
    EXPECT_LE(difference / (3 * shown), 6);
}

std::string VariantName(const testing::TestParamInfo<IconVariant>& info) {
    return std::to_string(info.param.size) + "px" + std::to_string(info.param.depth) + "bpp";
}

INSTANTIATE_TEST_SUITE_P(NineImages, IconVariantTest,
                         testing::Values(IconVariant{48, 4}, IconVariant{48, 8},
                                         IconVariant{48, 24}, IconVariant{32, 4},
                                         IconVariant{32, 8}, IconVariant{32, 24},
                                         IconVariant{16, 4}, IconVariant{16, 8},
                                         IconVariant{16, 24}),
                         VariantName);

INSTANTIATE_TEST_SUITE_P(PaletteImages, IconPaletteImageTest,
                         testing::Values(IconVariant{48, 4}, IconVariant{48, 8}, IconVariant{32, 4},
                                         IconVariant{32, 8}, IconVariant{16, 4},
                                         IconVariant{16, 8}),
                         VariantName);

}  // namespace
