// JPEG photographs decoded by libjpeg straight into 24-bit blue, green, red rows, for the batch
// tool: the platform's decoder reads a JPEG file into 32 bits per pixel, zeroed first, and
// then converts it, three passes over memory larger than the picture. This takes only the
// files whose pixels need nothing more than the plain decode: three YCbCr channels of 8 bits,
// no colour profile, no EXIF orientation other than upright; it decodes them with the
// settings Qt's reader uses, so the pixels are the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/picture_damage.h"

// A decoded picture as a packed BGR buffer, bottom row first: the layout SobelImage filters.
struct PlainJpeg {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::unique_ptr<std::uint8_t[]> rows;  // height × width × 3 bytes
    PictureDamage damage;                  // the rows libjpeg filled with grey, if any
};

// Decodes a file's bytes into picture; false, picture untouched, when they are not such a JPEG
// file or the decoder stops on an error, for the platform's decoder to read (and refuse)
// instead. A file whose data ends before its rows do decodes, the rest grey, with
// picture.damage saying so and from which row. Throws std::bad_alloc when memory runs out.
bool DecodePlainJpeg(std::span<const std::uint8_t> file, PlainJpeg& picture);

// DecodePlainJpeg of the file at path, read whole; false when it cannot be read.
bool DecodePlainJpeg(const std::filesystem::path& path, PlainJpeg& picture);
