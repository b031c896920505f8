// The CPU edge filter over a decoded picture a band of rows at a time, so that the picture is
// never copied whole: each band is copied, with the row on either side of it, into a small
// buffer, filtered there and handed on. The rows come out exactly as SobelImage gives them
// for the whole picture in a packed BGR buffer (bottom row first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "cpu/sobel_detail.h"

// The rows of a decoded picture: blue, green, red, from top row to bottom row, each stride
// bytes after the one before (negative for a buffer stored bottom row first).
struct PictureRows {
    const std::uint8_t* top = nullptr;
    std::ptrdiff_t stride = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Called with count packed rows (width × 3 bytes each, bottom row first) that follow those of
// the call before; returns false to stop.
using EdgeRowsSink = std::function<bool(const std::uint8_t* rows, std::int32_t count)>;

// Filters the picture in bands of bandRows rows (at least 1), each with the given run options,
// handing every band to sink in order from the bottom row up. False as soon as sink returns
// false. Throws std::bad_alloc, before sink is first called, when the band buffer cannot be
// had. A picture of no rows calls sink never and returns true.
bool FilterInBands(const PictureRows& picture, bool cartoon, const SobelRunOptions& options,
                   std::int32_t bandRows, const EdgeRowsSink& sink);
