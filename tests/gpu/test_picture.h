// Pictures for the GPU tests: aligned BGR buffers (rows padded to 4 bytes, bottom row first),
// made up in code or read from the built-in picture's file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TestPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // aligned BGR

    // Bytes per row: width x 3 rounded up to a multiple of 4.
    std::int64_t RowBytes() const;
    // The blue byte of the pixel at column x, row y (row 0 at the bottom).
    const std::uint8_t* At(int x, int y) const;
};

struct Bgr {
    std::uint8_t b, g, r;
};

// A picture whose pixel at (x, y) is colour(x, y); padding bytes are 0.
TestPicture MakePicture(int width, int height, const std::function<Bgr(int x, int y)>& colour);

// The built-in picture's file: a 40-byte header and 24-bit rows, bottom row first; nothing
// when the file is missing or is not such a file.
std::optional<TestPicture> ReadBuiltinPicture(const std::string& path);
