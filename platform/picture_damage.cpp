// A BMP file's pixel data starts at the offset its file header gives; uncompressed rows are
// padded to 4 bytes and stored bottom row first unless the height is negative.

#include "platform/picture_damage.h"

#include <cstdlib>

namespace {

constexpr std::size_t kInfoHeaderEnd = 54;  // 14 bytes of file header, 40 of info header
constexpr std::uint32_t kUncompressed = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

std::uint32_t Read32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

const char* FillWords(DamageFill fill) {
    switch (fill) {
        case DamageFill::kGrey:
            return "grey";
        case DamageFill::kBlack:
            return "black";
        case DamageFill::kWhite:
            return "white";
        case DamageFill::kFirstPaletteColour:
            return "the first colour of its palette";
    }
    return "black";
}

}  // namespace

std::string DamageDescription(const PictureDamage& damage) {
    const std::string fill = FillWords(damage.fill);
    std::string text = "the picture is damaged: ";
    if (damage.firstRow < 0 || damage.lastRow < damage.firstRow) {
        return text + "its data ends early, what it lacks is filled with " + fill;
    }
    if (damage.firstRow == damage.lastRow) {
        return text + "row " + std::to_string(damage.firstRow) + " is missing, filled with " + fill;
    }
    return text + "rows " + std::to_string(damage.firstRow) + " to " +
           std::to_string(damage.lastRow) + " are missing, filled with " + fill;
}

PictureDamage BmpDamage(const std::uint8_t* start, std::size_t count, std::uint64_t fileSize) {
    PictureDamage damage;
    if (count < kInfoHeaderEnd || start[0] != 'B' || start[1] != 'M' || Read32(start + 14) < 40) {
        return damage;
    }
    const std::uint64_t dataOffset = Read32(start + 10);
    const auto width = static_cast<std::int32_t>(Read32(start + 18));
    const auto heightField = static_cast<std::int32_t>(Read32(start + 22));
    const std::uint32_t bitCount = start[28] | start[29] << 8;
    const std::uint32_t compression = Read32(start + 30);
    const std::uint64_t height = static_cast<std::uint64_t>(std::llabs(heightField));
    if (width <= 0 || height == 0 || bitCount == 0) {
        return damage;
    }
    // Zeroed memory is the palette's colour 0 for a palette picture, and black otherwise.
    damage.fill = bitCount <= 8 ? DamageFill::kFirstPaletteColour : DamageFill::kBlack;
    const std::uint64_t held = fileSize > dataOffset ? fileSize - dataOffset : 0;
    if (compression == kRle8 || compression == kRle4) {
        // Runs have no fixed length: only the size the header gives for them tells.
        const std::uint64_t claimed = Read32(start + 34);
        damage.damaged = claimed != 0 && held < claimed;
        return damage;
    }
    if (compression != kUncompressed && compression != kBitFields) {
        return damage;
    }
    const std::uint64_t rowBytes = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t wholeRows = held / rowBytes;
    if (wholeRows >= height) {
        return damage;
    }
    damage.damaged = true;
    const auto missing = static_cast<std::int32_t>(height - wholeRows);
    const auto rows = static_cast<std::int32_t>(height);
    // The file's first rows are the picture's bottom ones, unless it is stored top-down.
    damage.firstRow = heightField < 0 ? rows - missing : 0;
    damage.lastRow = heightField < 0 ? rows - 1 : missing - 1;
    return damage;
}
