// The byte-level side of the hostile picture files: files Qt's writers do not produce (BMP
// variants, a CMYK JPEG) and patches to the headers of files they do.
#pragma once

#include <cstdint>
#include <vector>

using FileBytes = std::vector<std::uint8_t>;

// A 24-bit uncompressed BMP of packed BGR rows, bottom row first, rows padded to 4 bytes.
FileBytes BmpBytes(int width, int height, const FileBytes& bottomUpBgr);

// The same picture stored top row first, as a negative height says.
FileBytes TopDownBmpBytes(int width, int height, const FileBytes& topDownBgr);

// An uncompressed baseline TIFF of packed BGR rows, top row first (stored as red, green,
// blue), with the EXIF orientation tag (274) in its directory.
FileBytes TiffBytes(int width, int height, const FileBytes& topDownBgr, int orientation);

// An 8-bit run-length BMP of two colours (0xAARRGGBB) whose data paints the first four pixels
// of the bottom row in colour 1 and then ends the picture.
FileBytes Rle8BmpEndingAfterFourPixels(int width, int height, std::uint32_t colour0,
                                       std::uint32_t colour1);

// A 16 x 16 baseline JPEG of four CMYK inks, stored inverted as Adobe applications do: red
// (magenta and yellow), green (cyan and yellow), blue (cyan and magenta) in the top left, top
// right and bottom left 8 x 8 blocks, and black at half strength in the bottom right one.
FileBytes CmykJpegOfFourInks();

// Stores a 32-bit value little-endian at the offset.
void PutLittleEndian32(FileBytes& bytes, std::size_t offset, std::uint32_t value);

// The offset of a JPEG's entropy-coded data: the byte after its first scan header.
std::size_t JpegScanStart(const FileBytes& jpeg);

// Rewrites the size in a JPEG's frame header.
void SetJpegSize(FileBytes& jpeg, int width, int height);

// Turns the code of the JPEG's first segment with this marker into 0x02, which no decoder
// knows: the header can no longer be read.
void BreakJpegMarker(FileBytes& jpeg, std::uint8_t marker);

// Rewrites the size in a PNG's header chunk, with its checksum.
void SetPngSize(FileBytes& png, std::uint32_t width, std::uint32_t height);

// Adds an EXIF segment holding only the orientation tag, after the JFIF segment.
void InsertExifOrientation(FileBytes& jpeg, int orientation);
