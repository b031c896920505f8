// Picture files in and out of BGR buffers: decoding any picture file into a packed buffer, and
// saving a buffer as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/image_codec.h"

// Decodes the file as LoadImageFile does but hands over the decoder's own rows (top row first,
// each at the bitmap's stride) instead of a copy: for callers that read the picture once, a
// few rows at a time. Null for the files LoadImageFile refuses, with the same reason in
// *reason when given. Throws std::bad_alloc when memory runs out.
std::unique_ptr<DecodedBitmap> DecodeImageRows(const std::filesystem::path& path,
                                               std::string* reason = nullptr);

// DecodeImageRows of a picture file's bytes, read by the caller; what the decoder said that a
// user should hear of is appended to *notes when given.
std::unique_ptr<DecodedBitmap> DecodeImageRowsFromBytes(std::span<const std::uint8_t> bytes,
                                                        std::string* reason = nullptr,
                                                        std::vector<std::string>* notes = nullptr);

// Decodes the file (BMP, JPG, PNG and whatever else the platform's decoder reads) into a
// packed BGR buffer, bottom row first: the top row of the file becomes the last row of the
// buffer. False when the file cannot be decoded or the picture is too large, with the reason
// in *reason when given; the outputs are then untouched. Throws std::bad_alloc when memory
// runs out.
bool LoadImageFile(const std::filesystem::path& path, std::int32_t& width, std::int32_t& height,
                   std::vector<std::uint8_t>& pixels, std::string* reason = nullptr);

// Writes an aligned BGR buffer (bottom row first) as a PNG file, beside the target first and
// renamed over it only when complete. False on any failure, the target then as it was, with
// the reason in *reason when given.
bool WritePngFile(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                  const std::uint8_t* pixels, std::string* reason = nullptr);
