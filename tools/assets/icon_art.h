// The program's icon as artwork: a rounded tile showing a domed building, its left half as a
// picture (sky, sun, white building, lawn) and its right half as that picture's edge image (a
// bright contour on dark), rendered at any size with antialiasing and a transparency mask.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assets/raster.h"

// One rendered icon image, rows from the top.
struct IconImage {
    int size = 0;
    // size * size colours of the part of each pixel inside the tile; black where none is.
    std::vector<Rgb> colours;
    // size * size flags, true where the tile covers at least half of the pixel.
    std::vector<bool> opaque;
    // size * size shares of each pixel inside the tile, 0 (none) to 255 (all of it).
    std::vector<uint8_t> coverage;
};

// The artwork rendered at size x size pixels; size is 16, 24, 32, 48, 64, 128 or 256, whose
// pixels each span whole art coordinates (1536 across the tile) and enough for its samples.
IconImage RenderIcon(int size);

// The flat colours the artwork is made of, first entry black for transparent pixels; palettes
// start with them so the plain areas keep their exact colour.
const std::vector<Rgb>& IconArtColours();
