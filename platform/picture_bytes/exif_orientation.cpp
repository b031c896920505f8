/*
 * Fills the shown picture front to back while a source pointer strides through the stored bytes.
 * WalkFor reduces each orientation to a start and two strides, so one loop in Oriented serves them
 * all.
 */
#include "platform/picture_bytes/exif_orientation.h"

#include <cstring>

namespace {

// Where the shown pixel (x, y) lies in the stored rows: at first + x × across + y × down bytes.
struct Walk {
    std::ptrdiff_t first, across, down;
};

// Takes the stored width and height, not the shown ones. For orientation 6 on 2 × 3 pixels, row is
// 6 and lastRow 12, so the first shown row reads from bytes 12, 6 and 0: the left column, bottom
// up.
Walk WalkFor(int orientation, std::ptrdiff_t width, std::ptrdiff_t height) {
    const std::ptrdiff_t row = width * 3, lastColumn = (width - 1) * 3,
                         lastRow = (height - 1) * row;
    switch (orientation) {
        case 2:
            return {lastColumn, -3, row};
        case 3:
            return {lastColumn + lastRow, -3, -row};
        case 4:
            return {lastRow, 3, -row};
        case 5:
            return {0, row, 3};
        case 6:
            return {lastRow, -row, 3};
        case 7:
            return {lastColumn + lastRow, -row, -3};
        case 8:
            return {lastColumn, row, -3};
        default:
            return {0, 3, row};
    }
}

}  // namespace

BgrPicture Oriented(BgrPicture picture, int orientation) {
    if (orientation < 2 || orientation > 8 || picture.width <= 0 || picture.height <= 0) {
        return picture;
    }
    // From 5 on, stored columns become shown rows, so the sides swap.
    const bool turned = orientation >= 5;
    BgrPicture shown;
    shown.width = turned ? picture.height : picture.width;
    shown.height = turned ? picture.width : picture.height;
    shown.pixels.resize(picture.pixels.size());
    const Walk walk = WalkFor(orientation, picture.width, picture.height);
    std::uint8_t* target = shown.pixels.data();
    for (std::int32_t y = 0; y < shown.height; ++y) {
        const std::uint8_t* source = picture.pixels.data() + walk.first + y * walk.down;
        for (std::int32_t x = 0; x < shown.width; ++x, source += walk.across, target += 3) {
            std::memcpy(target, source, 3);
        }
    }
    return shown;
}
