// libFuzzer target: pictures of arbitrary sizes and pixels turned by every orientation number,
// as the Windows decoder turns a picture by the orientation its file claims. Besides crashes
// and sanitizer reports, a turned picture that its inverse turn does not bring back, or whose
// sides or pixel count are wrong, is a failure.

#include <cstdint>
#include <cstdlib>

#include "platform/picture_bytes/exif_orientation.h"

namespace {

// Pictures are capped at this many pixels, so that each input takes microseconds.
constexpr int kMaxPixels = 4096;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The orientation that undoes this one: the quarter turns undo each other, the rest
// themselves.
int Inverse(int orientation) {
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return -1;
    }
    // Orientations from -128 to 127, sides from -2 to 253: both signs of every border case.
    const int orientation = static_cast<std::int8_t>(data[0]);
    BgrPicture picture;
    picture.width = int(data[1]) - 2;
    picture.height = int(data[2]) - 2;
    if (picture.height > 0 && picture.width > kMaxPixels / picture.height) {
        picture.width = kMaxPixels / picture.height;
    }
    if (picture.width > 0 && picture.height > 0) {
        picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            picture.pixels[i] = size == 3 ? std::uint8_t(i) : data[3 + i % (size - 3)];
        }
    }

    const BgrPicture shown = Oriented(picture, orientation);
    Require(shown.pixels.size() == picture.pixels.size());
    const bool turned = orientation >= 5 && orientation <= 8 && !picture.pixels.empty();
    Require(shown.width == (turned ? picture.height : picture.width));
    Require(shown.height == (turned ? picture.width : picture.height));
    if (orientation < 2 || orientation > 8 || picture.pixels.empty()) {
        Require(shown.pixels == picture.pixels);
        return 0;
    }
    const BgrPicture back = Oriented(shown, Inverse(orientation));
    Require(back.width == picture.width && back.height == picture.height);
    Require(back.pixels == picture.pixels);
    return 0;
}
