// Paints the built-in picture and writes it as a 40-byte BITMAPINFOHEADER followed by 24-bit
// blue-green-red rows, bottom row first. Usage: contoura_paint_builtin_picture OUTPUT_FILE
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/assets/builtin_picture_scene.h"
#include "tools/assets/raster.h"

namespace {

// Samples per pixel along each axis; edges come out antialiased over 16 samples.
constexpr int kSamples = 4;
constexpr int64_t kRowBytes = int64_t{kSceneWidth} * 3;
constexpr int64_t kPixelBytes = kRowBytes * kSceneHeight;
// 72 dots per inch.
constexpr uint32_t kPixelsPerMetre = 2835;

// Rows are stored in multiples of 4 bytes and EncodePicture writes no filler, so kSceneWidth has
// to be a multiple of 4.
static_assert(kRowBytes % 4 == 0, "rows must need no padding");
// Otherwise the integer step in PixelColour would be cut short and the samples would bunch towards
// the pixel's top left.
static_assert(kSceneSub % kSamples == 0, "samples must sit on the scene grid");

Rgb PixelColour(int x, int y) {
    constexpr int step = kSceneSub / kSamples;
    int r = 0;
    int g = 0;
    int b = 0;
    for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
            // Half a step in puts each sample at the middle of its cell: a step of 4 gives offsets
            // 2, 6, 10 and 14.
            const Rgb c = SceneColour({int64_t{x} * kSceneSub + i * step + step / 2,
                                       int64_t{y} * kSceneSub + j * step + step / 2});
            r += c.r;
            g += c.g;
            b += c.b;
        }
    }
    constexpr int n = kSamples * kSamples;
    // Adding half of n rounds to nearest: a sum of 40 over 16 samples is 2.5 and gives 3.
    return {(r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n};
}

std::vector<uint8_t> EncodePicture() {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(40 + kPixelBytes));
    PutLe32(bytes, 40);
    PutLe32(bytes, kSceneWidth);
    // A positive height declares the rows bottom first, so it must agree with the downward y loop
    // below.
    PutLe32(bytes, kSceneHeight);
    PutLe16(bytes, 1);
    PutLe16(bytes, 24);
    PutLe32(bytes, 0);
    PutLe32(bytes, static_cast<uint32_t>(kPixelBytes));
    PutLe32(bytes, kPixelsPerMetre);
    PutLe32(bytes, kPixelsPerMetre);
    PutLe32(bytes, 0);
    PutLe32(bytes, 0);
    for (int y = kSceneHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kSceneWidth; ++x) {
            const Rgb c = PixelColour(x, y);
            bytes.push_back(static_cast<uint8_t>(c.b));
            bytes.push_back(static_cast<uint8_t>(c.g));
            bytes.push_back(static_cast<uint8_t>(c.r));
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    // Exit status 1 means the write failed, which WriteWholeFile has already reported; 2 is kept
    // for wrong usage.
    return WriteWholeFile(argv[1], EncodePicture()) ? 0 : 1;
}
