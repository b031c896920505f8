// Picture files through Qt's image reader and writer: decoding a file into 24-bit rows of
// blue, green, red, and encoding such rows as PNG. Needs no display and no application
// object; no Qt type appears here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/picture_damage.h"

// Longest picture file, in MB, a decode reads: no picture within the decoder's allocation
// limit takes more, so a longer file, or a stream that goes on past it, is refused unread.
inline constexpr std::int64_t kPictureFileLimitMegabytes = 1024;

// A decoded picture held like a locked bitmap: 24 bits per pixel in the order blue, green,
// red, top row first, each row at its own stride. Its colour profile has been applied by
// converting to sRGB, its EXIF orientation applied, and transparency laid onto white.
class DecodedBitmap {
public:
    virtual ~DecodedBitmap() = default;
    // Width of the picture in pixels.
    virtual std::int32_t Width() const = 0;
    // Height of the picture in pixels.
    virtual std::int32_t Height() const = 0;
    // Address of the top row, valid while the bitmap lives.
    virtual const std::uint8_t* Scan0() const = 0;
    // Distance in bytes from the start of one row to the start of the next, at least Width × 3.
    virtual std::ptrdiff_t Stride() const = 0;
    // What the decoder filled in where the file gave no pixels; undamaged for a whole file.
    virtual PictureDamage Damage() const { return {}; }
};

// Readies the platform's decoder on the calling thread once, for the program's life: on Windows
// COM's apartment, which WIC needs; nothing where the decoder needs no start. Harmless when
// called again; DecodeImageFile readies it as well, so only its cost moves here.
void StartImageDecoding();

// Decodes the file (BMP, JPG, PNG and whatever else Qt reads, recognised by content). Null,
// with the reader's reason, when the file is missing, unreadable, not a picture Qt knows,
// damaged, or larger than the decoder's allocation limit.
std::unique_ptr<DecodedBitmap> DecodeImageFile(const std::filesystem::path& path,
                                               std::string& reason);

// Decodes a picture file's bytes, read by the caller from a file, a pipe or standard input,
// as DecodeImageFile decodes the file. What the decoder had to say on the way that a user
// should hear of (its harmless warnings left out) is appended to *notes, one line each, when
// given; an error it reported becomes part of the reason.
std::unique_ptr<DecodedBitmap> DecodeImageBytes(std::span<const std::uint8_t> bytes,
                                                std::string& reason,
                                                std::vector<std::string>* notes = nullptr);

// The width and height the header at the start of a picture file's bytes claims, read without
// decoding a pixel, for a caller to know what the picture will take before it is decoded;
// false when the header does not tell (not a picture, or too short).
bool PeekPictureSize(std::span<const std::uint8_t> bytes, std::int64_t& width,
                     std::int64_t& height);

// The formats DecodeImageFile reads, as the file-name suffixes that name them (bmp, jpg, png,
// tif, tiff, webp, ...): lower case, sorted, each once.
std::vector<std::string> DecodableImageSuffixes();

// Encodes height rows of width blue, green, red pixels as the bytes of a PNG file. The top row
// starts at topRow and each next row stride bytes further on (negative for a buffer stored
// bottom row first). False, with a reason, when there is nothing to encode or no memory.
bool EncodePng(std::int32_t width, std::int32_t height, const std::uint8_t* topRow,
               std::ptrdiff_t stride, std::vector<std::uint8_t>& png, std::string& reason);
