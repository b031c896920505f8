// The committed icon: a directory of 48, 32 and 16 px images at 4, 8 and 24 bits per pixel,
// each a bitmap with a mask that hides the tile's outside.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/resources/asset_bytes.h"
#include "tests/resources/icon_file.h"

namespace {

TEST(IconFile, DirectoryListsNineIconImages) {
    // 6 + 16 * 9 = 150 bytes. Fields past the end read as 0, so this must hold before the
    // directory's values mean anything.
    ASSERT_GE(Icon().size(), kIconDirectoryBytes + kIconEntryBytes * kIconEntries);
    EXPECT_EQ(LittleEndianField(Icon(), 0, 2), 0u);
    EXPECT_EQ(LittleEndianField(Icon(), 2, 2), 1u);  // 1: icon, not cursor
    EXPECT_EQ(LittleEndianField(Icon(), 4, 2), static_cast<uint32_t>(kIconEntries));
}

TEST(IconFile, ImagesFollowTheDirectoryWithoutGapsOrOverlaps) {
    std::vector<std::pair<size_t, size_t>> spans;
    for (int i = 0; i < kIconEntries; ++i) {
        spans.emplace_back(EntryAt(i).offset, EntryAt(i).bytes);
    }
    // The directory need not list the images in the order they are stored, so they are sorted by
    // offset before being walked.
    std::sort(spans.begin(), spans.end());
    size_t next = kIconDirectoryBytes + kIconEntryBytes * kIconEntries;
    for (const auto& [offset, bytes] : spans) {
        // Each image must start exactly where the one before it ended, the first at 150. A gap
        // makes the offset larger than expected, an overlap smaller.
        EXPECT_EQ(offset, next);
        next = offset + bytes;
    }
    // The last image ends with the file, so no stray bytes follow it.
    EXPECT_EQ(next, Icon().size());
}

TEST_P(IconVariantTest, EntryDescribesABitmapWithItsMask) {
    const auto [size, depth] = GetParam();
    const int index = FindEntry(size, depth);
    ASSERT_GE(index, 0);
    const DirectoryEntry entry = EntryAt(index);
    // 8-bit images store 0 because their 256 colours do not fit in this one-byte field.
    EXPECT_EQ(entry.colourCount, depth == 4 ? 16 : 0);
    EXPECT_EQ(entry.planes, 1);

    const size_t paletteBytes = depth <= 8 ? size_t{4} << depth : 0;
    // Rows are padded to whole 32-bit units. For 48 px at 4 bits, a colour row is 192 bits or 24
    // bytes, and a mask row is 48 bits rounded up to 8 bytes. With a palette of 64 bytes, the
    // image takes 40 + 64 + (24 + 8) * 48 = 1640 bytes.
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
    // Compression 0 means plain rows of fixed length, which Masked and ColourBits rely on to
    // compute a pixel's offset.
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
    // The outer 3 pixels are left open apart from the corners, since the tile's edge may run
    // through them. At 16 px this checks columns and rows 3 to 12.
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
                // ColourBits looks palette indices up, so the index may be any number as long as
                // its palette entry is black.
                ASSERT_EQ(ColourBits(entry, x, y), 0u) << x << ", " << y;
            }
        }
    }
    // Without a hidden pixel the loop would check nothing and the test would pass.
    EXPECT_GT(hidden, 0);
}

// Covers every IconVariantTest case linked into the program, including the one that decodes
// through Qt.
INSTANTIATE_TEST_SUITE_P(NineImages, IconVariantTest, testing::ValuesIn(kIconVariants),
                         VariantName);

}  // namespace
