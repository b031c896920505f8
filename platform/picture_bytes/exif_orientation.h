// A picture turned and mirrored as its EXIF orientation says, the way Qt's reader shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture of packed rows of blue, green, red, top row first.
struct BgrPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width × 3 bytes a row
};

// The picture as shown under EXIF orientation 1 to 8: 1 as stored, 2 mirrored left to right,
// 3 turned half round, 4 mirrored top to bottom, 5 mirrored along the falling diagonal, 6 turned
// a quarter clockwise, 7 mirrored along the rising diagonal, 8 turned a quarter anticlockwise.
// Throws std::bad_alloc when there is no memory for the turned copy.
BgrPicture Oriented(BgrPicture picture, int orientation);
