// What BMP completion makes of files built header by header: the rows an uncompressed file
// lacks as zeros, a run-length file as the 8-bit file of the pixels its runs paint, every other
// pixel colour 0, and files it does not know left as they are.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/picture_bytes/bmp_completion.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kRle8 = 1, kRle4 = 2;

void Put(Bytes& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(std::uint8_t(value >> (8 * i)));
    }
}

std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// A file header, an info header of headerBytes (40 or more), the palette, then the data.
Bytes Bmp(std::int32_t width, std::int32_t height, int bitCount, std::uint32_t compression,
          const std::vector<std::uint32_t>& palette, const Bytes& data,
          std::uint32_t headerBytes = 40) {
    Bytes bytes{'B', 'M'};
    const std::uint32_t offset = 14 + headerBytes + std::uint32_t(palette.size()) * 4;
    Put(bytes, offset + std::uint32_t(data.size()), 4);
    Put(bytes, 0, 4);
    Put(bytes, offset, 4);
    Put(bytes, headerBytes, 4);
    Put(bytes, std::uint32_t(width), 4);
    Put(bytes, std::uint32_t(height), 4);
    Put(bytes, 1, 2);
    Put(bytes, std::uint32_t(bitCount), 2);
    Put(bytes, compression, 4);
    Put(bytes, std::uint32_t(data.size()), 4);
    Put(bytes, 2835, 4);
    Put(bytes, 2835, 4);
    Put(bytes, std::uint32_t(palette.size()), 4);
    Put(bytes, 0, 4);
    bytes.resize(14 + headerBytes, 0);
    for (std::uint32_t colour : palette) {
        Put(bytes, colour, 4);
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// The colour indices of the completed 8-bit file, bottom row first, without row padding.
std::vector<Bytes> Indices(const Bytes& bmp, int width, int height) {
    const std::size_t rowBytes = (std::size_t(width) + 3) / 4 * 4;
    const std::size_t offset = Get32(bmp, 10);
    std::vector<Bytes> rows;
    for (int y = 0; y < height; ++y) {
        const auto start = bmp.begin() + std::ptrdiff_t(offset + y * rowBytes);
        rows.emplace_back(start, start + width);
    }
    return rows;
}

const std::vector<std::uint32_t> kTwoColours{0x0000FF, 0xFF0000};

TEST(BmpCompletionTest, SizeIsTheHeadersWithoutTheHeightsSign) {
    std::int64_t width = 0, height = 0;
    ASSERT_TRUE(BmpSize(Bmp(5, -3, 24, 0, {}, Bytes(48)), width, height));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    ASSERT_TRUE(BmpSize(Bmp(70000, 2, 24, 0, {}, {}, 124), width, height));
    EXPECT_EQ(width, 70000);
    EXPECT_EQ(height, 2);
}

TEST(BmpCompletionTest, OnlyAnInfoHeaderOrALaterOneIsABmp) {
    EXPECT_TRUE(IsBmp(Bmp(1, 1, 24, 0, {}, Bytes(4))));
    Bytes core = Bmp(1, 1, 24, 0, {}, Bytes(4));
    core[14] = 12;  // the old OS/2 header, whose fields lie elsewhere
    EXPECT_FALSE(IsBmp(core));
    EXPECT_FALSE(IsBmp(Bytes(core.begin(), core.begin() + 53)));
    EXPECT_FALSE(IsBmp({}));
}

TEST(BmpCompletionTest, UncompressedFileCutShortGetsZeroRows) {
    Bytes data(3 * 8, 0x77);  // 4 pixels of 24 bits a row: 12 bytes, two of the four rows
    const Bytes cut = Bmp(4, 4, 24, 0, {}, data);
    Bytes completed = cut;
    CompleteBmp(completed);
    ASSERT_EQ(completed.size(), 54u + 4 * 12);
    EXPECT_EQ(Bytes(completed.begin(), completed.begin() + std::ptrdiff_t(cut.size())), cut);
    EXPECT_EQ(Bytes(completed.begin() + std::ptrdiff_t(cut.size()), completed.end()),
              Bytes(completed.size() - cut.size(), 0));
}

TEST(BmpCompletionTest, WholeOrUnknownFilesAreLeftAsTheyAre) {
    const std::vector<Bytes> files = {
        Bmp(4, 4, 24, 0, {}, Bytes(48, 1)),               // whole
        Bmp(4, 4, 24, 4, {}, Bytes(3)),                   // JPEG inside
        Bmp(4, 4, 7, 0, {}, Bytes(3)),                    // no such depth
        Bmp(4, -4, 8, kRle8, kTwoColours, {4, 1, 0, 1}),  // run-length top down is not allowed
        Bmp(0, 4, 24, 0, {}, {}),
        Bmp(-4, 4, 24, 0, {}, {}),
    };
    for (const Bytes& file : files) {
        Bytes completed = file;
        CompleteBmp(completed);
        EXPECT_EQ(completed, file);
    }
}

TEST(BmpCompletionTest, Rle8RunsLiteralsAndMovesPaintWhatTheySayAndNothingElse) {
    const Bytes runs = {
        3, 1,              // three pixels of colour 1
        0, 3, 2, 1, 2, 0,  // three literal pixels, padded to 16 bits
        0, 0,              // end of line
        0, 2, 2, 1,        // two right and one up: row 2, x 2
        2, 1,              // two pixels of colour 1
        0, 1,              // end of picture
        9, 1,              // after the end: not painted
    };
    Bytes bmp = Bmp(7, 4, 8, kRle8, {0x000000, 0x0000FF, 0x00FF00}, runs);
    CompleteBmp(bmp);
    ASSERT_TRUE(IsBmp(bmp));
    EXPECT_EQ(bmp[28], 8);
    EXPECT_EQ(Get32(bmp, 30), 0u);
    ASSERT_EQ(bmp.size(), Get32(bmp, 10) + 4 * 8);
    const std::vector<Bytes> expected = {
        {1, 1, 1, 2, 1, 2, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 1, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
    };
    EXPECT_EQ(Indices(bmp, 7, 4), expected);
}

TEST(BmpCompletionTest, Rle4RunsAlternateTheTwoColoursOfTheirByte) {
    const Bytes runs = {5, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1};
    Bytes bmp = Bmp(6, 2, 4, kRle4, {0, 0x0000FF, 0x00FF00}, runs);
    CompleteBmp(bmp);
    ASSERT_EQ(bmp[28], 8);
    const std::vector<Bytes> expected = {{1, 2, 1, 2, 1, 0}, {2, 1, 2, 0, 0, 0}};
    EXPECT_EQ(Indices(bmp, 6, 2), expected);
}

TEST(BmpCompletionTest, RunsBeyondThePictureAndDataCutShortPaintNothingOutside) {
    // A run longer than the row, then the end of the line and a run cut before its colour.
    Bytes bmp = Bmp(3, 2, 8, kRle8, kTwoColours, {255, 1, 0, 0, 1});
    CompleteBmp(bmp);
    ASSERT_EQ(bmp.size(), Get32(bmp, 10) + 2 * 4);
    EXPECT_EQ(Indices(bmp, 3, 2), (std::vector<Bytes>{{1, 1, 1}, {0, 0, 0}}));

    // A move far above the picture ends it.
    Bytes moved = Bmp(3, 2, 8, kRle8, kTwoColours, {0, 2, 200, 200, 5, 1});
    CompleteBmp(moved);
    ASSERT_EQ(moved.size(), Get32(moved, 10) + 2 * 4);
    EXPECT_EQ(Indices(moved, 3, 2), (std::vector<Bytes>{{0, 0, 0}, {0, 0, 0}}));
}

TEST(BmpCompletionTest, FileEndingInsideALiteralIsLeftAsItIs) {
    // Nine literal pixels of which the file holds one, in 8 bits and in 4.
    for (const Bytes& file : {Bmp(3, 2, 8, kRle8, kTwoColours, {255, 1, 0, 0, 0, 9, 1}),
                              Bmp(3, 2, 4, kRle4, kTwoColours, {0, 9, 0x11})}) {
        Bytes bmp = file;
        CompleteBmp(bmp);
        EXPECT_EQ(bmp, file);
    }
}

TEST(BmpCompletionTest, PaletteAfterALaterHeaderFollowsThePlainOne) {
    Bytes bmp = Bmp(2, 1, 8, kRle8, kTwoColours, {2, 1, 0, 1}, 108);
    CompleteBmp(bmp);
    EXPECT_EQ(Get32(bmp, 14), 40u);
    EXPECT_EQ(Get32(bmp, 10), 54u + 2 * 4);
    EXPECT_EQ(Get32(bmp, 54), kTwoColours[0]);
    EXPECT_EQ(Get32(bmp, 58), kTwoColours[1]);
    EXPECT_EQ(Indices(bmp, 2, 1), std::vector<Bytes>{Bytes({1, 1})});
}

TEST(BmpCompletionTest, InfoHeaderRunningPastTheFileIsLeftAsItIs) {
    for (std::uint32_t headerBytes : {std::uint32_t{124}, std::uint32_t{0xF0F0F000}}) {
        for (const Bytes& file : {Bmp(2, 1, 8, kRle8, kTwoColours, {1, 1, 0, 1}),
                                  Bmp(4, 4, 24, 0, {}, Bytes(12, 0x40))}) {
            Bytes bmp = file;
            for (int i = 0; i < 4; ++i) {
                bmp[14 + i] = std::uint8_t(headerBytes >> (8 * i));
            }
            const Bytes claimed = bmp;
            CompleteBmp(bmp);
            EXPECT_EQ(bmp, claimed) << headerBytes;
        }
    }
}

TEST(BmpCompletionTest, FileEndingInItsPaletteIsLeftAsItIs) {
    // Four colours claimed, two there; the data where the other two would be.
    for (const Bytes& file :
         {Bmp(2, 1, 8, kRle8, kTwoColours, {1, 1, 0, 1}), Bmp(4, 8, 8, 0, kTwoColours, {1, 0}),
          Bmp(2, 1, 4, kRle4, kTwoColours, {1, 0x10, 0, 1})}) {
        Bytes bmp = file;
        bmp[46] = 4;
        const Bytes claimed = bmp;
        CompleteBmp(bmp);
        EXPECT_EQ(bmp, claimed);
    }
}

TEST(BmpCompletionTest, FileWithNoByteOfPixelDataIsLeftAsItIs) {
    for (const Bytes& file : {Bmp(4, 4, 24, 0, {}, {}), Bmp(8, 4, 8, kRle8, kTwoColours, {}),
                              Bmp(1, 1, 1, 0, {0, 1}, {})}) {
        Bytes bmp = file;
        CompleteBmp(bmp);
        EXPECT_EQ(bmp, file);
    }
}

TEST(BmpCompletionTest, DataOffsetInsideTheHeadersMeansTheEndOfThePalette) {
    Bytes plain = Bmp(1, 2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0});
    plain[10] = 20;
    CompleteBmp(plain);
    EXPECT_EQ(plain, Bmp(1, 2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0}));

    Bytes runs = Bmp(2, 1, 8, kRle8, kTwoColours, {2, 1, 0, 1});
    runs[10] = 0;
    CompleteBmp(runs);
    ASSERT_EQ(Get32(runs, 10), 54u + 2 * 4);
    EXPECT_EQ(Indices(runs, 2, 1), std::vector<Bytes>{Bytes({1, 1})});
}

}  // namespace
