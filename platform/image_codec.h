// Picture files: decoding with Qt's image reader into 24-bit BGR rows, and encoding such
// rows as PNG. Needs no display and no application object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// A decoded picture, top row first, each row at its own stride; 24 bits per pixel in the
// order blue, green, red. The colour profile embedded in the file has been applied by
// converting to sRGB, the EXIF orientation applied, and transparency flattened onto white.
class DecodedBitmap {
  public:
    virtual ~DecodedBitmap() = default;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    // The address of the top row, and the distance in bytes from one row to the next.
    virtual const std::uint8_t* Scan0() const = 0;
    virtual std::ptrdiff_t Stride() const = 0;
};

// Decodes the file; null with the reader's reason when it is missing, unreadable, not a
// picture Qt knows, damaged, or larger than the decoder's allocation limit.
std::unique_ptr<DecodedBitmap> DecodeImageFile(const std::filesystem::path& path,
                                               std::string& reason);

// Writes packed BGR rows (bottom row first) to the file as PNG; false with a reason when it
// cannot be written.
bool EncodePngFile(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                   const std::uint8_t* packedBottomUp, std::string& reason);
