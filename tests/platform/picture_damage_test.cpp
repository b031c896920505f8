// What a BMP file's headers and size say its decoder fills in, in the words both builds print.

#include "platform/picture_damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds small BMP files in memory whose headers may claim more pixel data than follows, and
// compares the damage found in them with the exact sentence expected. Put writes the header
// fields, Bmp assembles the file, and each case pairs such a file with its sentence. The last test
// skips the files and checks the wording from a hand-filled PictureDamage.
void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        // Lowest byte first, as BMP stores numbers: 1078 in 4 bytes becomes 0x36, 0x04, 0, 0. The
        // caller must have made the vector long enough, as it does not grow here.
        bytes[at + i] = std::uint8_t(value >> (8 * i));
    }
}

// A BMP file of the header's claims, holding dataBytes bytes of pixel data after its palette.
Bytes Bmp(std::int32_t width, std::int32_t height, int bitCount, std::uint32_t compression,
          std::uint32_t claimedDataBytes, std::size_t dataBytes) {
    // Four bytes for each of the 2^bitCount colours: 4 << 8 = 1024 bytes at 8 bits. Deeper
    // pictures get no palette.
    const std::uint32_t paletteBytes = bitCount <= 8 ? 4u << bitCount : 0;
    // 54 is the 14-byte file header and the 40-byte info header.
    Bytes bytes(54 + paletteBytes + dataBytes, 0x55);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, std::uint32_t(bytes.size()), 4);
    Put(bytes, 10, 54 + paletteBytes, 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, std::uint32_t(width), 4);
    // A negative height marks rows stored top first. The cast keeps its two's complement bits, so
    // -10 is written as 0xFFFFFFF6.
    Put(bytes, 22, std::uint32_t(height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, std::uint32_t(bitCount), 2);
    Put(bytes, 30, compression, 4);
    Put(bytes, 34, claimedDataBytes, 4);
    return bytes;
}

struct BmpDamageCase {
    const char* name;
    Bytes file;
    const char* told;  // DamageDescription, or "" for a whole file
};

void PrintTo(const BmpDamageCase& c, std::ostream* out) {
    *out << c.name;
}

class BmpDamageTest : public ::testing::TestWithParam<BmpDamageCase> {};

// Rows are numbered from the top of the picture, while a positive height stores the bottom row
// first. 36 bytes hold 3 rows of 12, so CutShort has rows 7 to 9 and lacks 0 to 6; TopDownCutShort
// has rows 0 to 2 and lacks 3 to 9. CutInARow's 6 further bytes do not complete row 6, so it still
// counts as missing.
TEST_P(BmpDamageTest, NamesWhatTheDecoderFillsIn) {
    const Bytes& file = GetParam().file;
    const PictureDamage damage = BmpDamage(file.data(), file.size(), file.size());
    EXPECT_EQ(damage.damaged ? DamageDescription(damage) : std::string(), GetParam().told);
}

// Rows of 4 pixels at 24 bits are 12 bytes; at 8 bits 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpDamageTest,
    ::testing::Values(
        BmpDamageCase{"Whole", Bmp(4, 10, 24, 0, 0, 120), ""},
        BmpDamageCase{"WithBytesAfterItsRows", Bmp(4, 10, 24, 0, 0, 130), ""},
        BmpDamageCase{"CutShort", Bmp(4, 10, 24, 0, 0, 36),
                      "the picture is damaged: rows 0 to 6 are missing, filled with black"},
        BmpDamageCase{"CutInARow", Bmp(4, 10, 24, 0, 0, 42),
                      "the picture is damaged: rows 0 to 6 are missing, filled with black"},
        BmpDamageCase{"OneRowShort", Bmp(4, 10, 24, 0, 0, 108),
                      "the picture is damaged: row 0 is missing, filled with black"},
        BmpDamageCase{"TopDownCutShort", Bmp(4, -10, 24, 0, 0, 36),
                      "the picture is damaged: rows 3 to 9 are missing, filled with black"},
        BmpDamageCase{"HeadersOnly", Bmp(4, 10, 24, 0, 0, 0),
                      "the picture is damaged: rows 0 to 9 are missing, filled with black"},
        BmpDamageCase{"PaletteCutShort", Bmp(4, 10, 8, 0, 0, 8),
                      "the picture is damaged: rows 0 to 7 are missing, filled with the first "
                      "colour of its palette"},
        BmpDamageCase{"RunLengthWhole", Bmp(4, 10, 8, 1, 20, 20), ""},
        BmpDamageCase{"RunLengthCutShort", Bmp(4, 10, 8, 1, 100, 20),
                      "the picture is damaged: its data ends early, what it lacks is filled "
                      "with the first colour of its palette"},
        BmpDamageCase{"NotABmp", Bytes(100, 0x89), ""},
        BmpDamageCase{"HeaderCutShort", Bytes{'B', 'M', 0, 0, 0, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamageDescriptionTest, SaysWhatFillsTheRowsTheDecoderNames) {
    PictureDamage damage{true, DamageFill::kGrey, 120, 599};
    EXPECT_EQ(DamageDescription(damage),
              "the picture is damaged: rows 120 to 599 are missing, filled with grey");
    damage.fill = DamageFill::kWhite;
    // With -1 for both rows the sentence names none, the form also expected of run-length data
    // that is cut short.
    damage.firstRow = damage.lastRow = -1;
    EXPECT_EQ(DamageDescription(damage),
              "the picture is damaged: its data ends early, what it lacks is filled with white");
}

}  // namespace
