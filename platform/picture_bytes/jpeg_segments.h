// What the decoder needs from a JPEG file's segments before Windows' decoder sees the file:
// the frame's size, the EXIF orientation, the embedded colour profile, and an end for a file
// cut short. Wine's decoder reads none of the metadata and decodes the whole picture while
// it opens the file, so the size has to be known, and refused, first.
#pragma once

#include <cstdint>
#include <vector>

// True when the bytes start as a JPEG file does.
bool IsJpeg(const std::vector<std::uint8_t>& file);

// The width and height in the JPEG's frame header; false when the file has none before its
// first scan.
bool JpegFrameSize(const std::vector<std::uint8_t>& jpeg, std::int64_t& width,
                   std::int64_t& height);

// The EXIF orientation (1 to 8) of a JPEG file; 1, upright, when it has none or a bad one.
int JpegExifOrientation(const std::vector<std::uint8_t>& jpeg);

// The ICC profile a JPEG file carries in its APP2 segments, put together in the order their
// sequence numbers give; empty when it has none or its parts do not add up.
std::vector<std::uint8_t> JpegIccProfile(const std::vector<std::uint8_t>& jpeg);

// Ends a JPEG file that stops before its end-of-image marker with one, as libjpeg does for a
// file cut short: the blocks the file lacks then come out grey instead of the decoder
// refusing the whole file.
void EndCutShortJpeg(std::vector<std::uint8_t>& jpeg);
