// What a decoder put in place of the pixels a damaged picture file does not hold (a file cut
// short, or a header that claims more rows than the data gives), and the words that tell a
// user so. The same for every decoder of both builds, so that a picture is reported alike
// whichever decoded it; a plain struct, to be handed on as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What stands where the file gives no pixels.
enum class DamageFill {
    kGrey,                // a JPEG's blocks without data: no detail and no colour
    kBlack,               // a picture's zeroed memory
    kWhite,               // zeroed memory that is transparent, laid onto white
    kFirstPaletteColour,  // index 0 of the file's palette
};

struct PictureDamage {
    bool damaged = false;
    DamageFill fill = DamageFill::kBlack;
    // The rows filled in, counted from the top of the picture as shown, first and last; both
    // -1 when the decoder does not tell which.
    std::int32_t firstRow = -1;
    std::int32_t lastRow = -1;
};

// The damage in words, for a message after the file's name: "the picture is damaged: rows
// 120 to 599 are missing, filled with grey", or "the picture is damaged: its data ends
// early, what it lacks is filled with grey" when the rows are not known.
std::string DamageDescription(const PictureDamage& damage);

// The damage of a BMP file from its first bytes (at least its headers; fewer tell nothing)
// and its size: the rows an uncompressed file lacks, or the pixels of a run-length file
// whose data ends early. Undamaged for a file that holds what its header claims.
PictureDamage BmpDamage(const std::uint8_t* start, std::size_t count, std::uint64_t fileSize);
