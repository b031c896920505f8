#include "tools/assets/icon_art.h"

namespace {

// Art coordinates per side of the tile; divisible by 48, 32 and 16 times the sample count,
// and by 256 times a smaller one.
constexpr int64_t kSpan = 1536;
// Art coordinates per pixel of the 48 x 48 image, the scale the shapes are drawn at.
constexpr int64_t kPx = kSpan / 48;
// Samples per pixel along each axis, where a pixel spans enough art coordinates for them.
constexpr int kSamples = 8;
// Top of the lawn.
constexpr int64_t kGround = 36 * kPx;

constexpr Rgb kTransparent{0, 0, 0};
constexpr Rgb kSkyTop{36, 100, 196};
constexpr Rgb kSkyLow{150, 198, 240};
constexpr Rgb kSun{255, 214, 64};
constexpr Rgb kMarble{248, 248, 244};
constexpr Rgb kMarbleShade{190, 198, 214};
constexpr Rgb kDoor{84, 94, 128};
constexpr Rgb kLawn{72, 164, 72};
constexpr Rgb kLawnDark{40, 112, 52};
constexpr Rgb kNight{14, 20, 40};
constexpr Rgb kContour{96, 236, 255};

// What the picture shows at a point, from the farthest to the nearest.
enum class Region { kSky, kSun, kMarble, kDoor, kLawn };

// Shapes take whole pixels of the 48 x 48 image, points art coordinates.
bool InBox(int64_t x, int64_t y, int x0, int y0, int x1, int y1) {
    return x >= x0 * kPx && x < x1 * kPx && y >= y0 * kPx && y < y1 * kPx;
}

bool InCircle(int64_t x, int64_t y, int cx, int cy, int r) {
    const int64_t dx = x - cx * kPx;
    const int64_t dy = y - cy * kPx;
    return dx * dx + dy * dy <= r * r * kPx * kPx;
}

// Onion dome: half-width squared rx^2 t^3 (4 - 3t) from the tip (t = 0) to the widest row,
// then half an ellipse; it overhangs the drum it sits on.
bool InDome(int64_t x, int64_t y) {
    constexpr int64_t cx = 24 * kPx, tip = 4 * kPx, widest = 21 * kPx, rx = 13 * kPx;
    const int64_t dx = x - cx;
    if (dx > rx || -dx > rx || y < tip) {
        return false;
    }
    if (y >= widest) {
        const int64_t dy = (y - widest) * 13 / 7;
        return dx * dx + dy * dy <= rx * rx;
    }
    const int64_t n = y - tip;
    const int64_t d = widest - tip;
    return dx * dx * d * d * d * d <= rx * rx * n * n * n * (4 * d - 3 * n);
}

// Small sizes leave out the minarets and the door, which would blur into the contour. The
// straight boundaries lie on multiples of 3 px at 48 x 48, so on whole pixels at every
// size.
Region PictureRegion(int64_t x, int64_t y, bool detailed) {
    if (y >= kGround) {
        return Region::kLawn;
    }
    if (detailed && (InBox(x, y, 21, 30, 27, 36) || InCircle(x, y, 24, 30, 3))) {
        return Region::kDoor;
    }
    if (InDome(x, y) || InBox(x, y, 15, 27, 33, 36) ||
        (detailed && (InBox(x, y, 6, 18, 9, 36) || InBox(x, y, 39, 18, 42, 36) ||
                      InCircle(x, y, 7, 18, 2) || InCircle(x, y, 40, 18, 2)))) {
        return Region::kMarble;
    }
    if (InCircle(x, y, 11, 10, 5)) {
        return Region::kSun;
    }
    return Region::kSky;
}

// The picture half's colour at an art point.
Rgb PictureColour(int64_t x, int64_t y, bool detailed) {
    switch (PictureRegion(x, y, detailed)) {
        case Region::kDoor:
            return kDoor;
        case Region::kMarble:
            // Lit from the upper left, like the sun.
            return x < 24 * kPx ? kMarble : Mix(kMarble, kMarbleShade, 200);
        case Region::kLawn:
            return Mix(kLawn, kLawnDark, (y - kGround) * 256 / (kSpan - kGround));
        case Region::kSun:
            return kSun;
        case Region::kSky:
            break;
    }
    return Mix(kSkyTop, kSkyLow, y * 256 / kGround);
}

// Edge image: the contour runs along the inside of each boundary, on the side of the region
// nearer the viewer (the later in Region's order), reach deep.
bool OnContour(int64_t x, int64_t y, int64_t reach, bool detailed) {
    const Region here = PictureRegion(x, y, detailed);
    static constexpr int kDirections[8][2] = {{10, 0}, {-10, 0}, {0, 10}, {0, -10},
                                              {7, 7},  {7, -7},  {-7, 7}, {-7, -7}};
    for (const auto& direction : kDirections) {
        const Region there =
            PictureRegion(x + direction[0] * reach / 10, y + direction[1] * reach / 10, detailed);
        if (there < here) {
            return true;
        }
    }
    return false;
}

// True inside the icon's rounded square.
bool InTile(int64_t x, int64_t y) {
    // Rounded corners of radius 8 px at 48 x 48.
    constexpr int64_t r = 8 * kPx;
    const int64_t cx = x < r ? r : x > kSpan - r ? kSpan - r : x;
    const int64_t cy = y < r ? r : y > kSpan - r ? kSpan - r : y;
    const int64_t dx = x - cx;
    const int64_t dy = y - cy;
    return x >= 0 && y >= 0 && x < kSpan && y < kSpan && dx * dx + dy * dy <= r * r;
}

}  // namespace

IconImage RenderIcon(int size) {
    IconImage image;
    image.size = size;
    const int64_t pixel = kSpan / size;
    // At 256 x 256 a pixel spans 6 art coordinates: 3 x 3 samples, 2 apart.
    const int samples = pixel >= 2 * kSamples ? kSamples : static_cast<int>(pixel / 2);
    const int64_t step = pixel / samples;
    // The contour's width: 2 px at 48 x 48, 1 px at the smaller sizes, 4 px at 256 x 256.
    const int64_t reach = pixel > 2 * kPx ? pixel : pixel < kPx ? 4 * pixel : 2 * kPx;
    const bool detailed = size >= 32;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // The split between picture and edge image falls between pixels at every size.
            const bool edgeSide = px * pixel >= kSpan / 2;
            int covered = 0;
            int onContour = 0;
            int r = 0;
            int g = 0;
            int b = 0;
            for (int j = 0; j < samples; ++j) {
                for (int i = 0; i < samples; ++i) {
                    const int64_t x = px * pixel + i * step + step / 2;
                    const int64_t y = py * pixel + j * step + step / 2;
                    if (!InTile(x, y)) {
                        continue;
                    }
                    ++covered;
                    if (edgeSide) {
                        onContour += OnContour(x, y, reach, detailed) ? 1 : 0;
                        continue;
                    }
                    const Rgb c = PictureColour(x, y, detailed);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            // A pixel belongs to the icon when the tile covers at least half of it; its colour
            // is that of the covered part alone, so the rim is not darkened.
            const int sampleCount = samples * samples;
            Rgb colour = kTransparent;
            if (covered > 0 && edgeSide) {
                // Doubled, so a line crossing half a pixel still lights it fully.
                colour = Mix(kNight, kContour, int64_t{onContour} * 512 / covered);
            } else if (covered > 0) {
                colour = {(r + covered / 2) / covered, (g + covered / 2) / covered,
                          (b + covered / 2) / covered};
            }
            image.opaque.push_back(2 * covered >= sampleCount);
            image.coverage.push_back(
                static_cast<uint8_t>((covered * 255 + sampleCount / 2) / sampleCount));
            image.colours.push_back(colour);
        }
    }
    return image;
}

const std::vector<Rgb>& IconArtColours() {
    static const std::vector<Rgb> colours = {kTransparent,
                                             kSkyTop,
                                             Mix(kSkyTop, kSkyLow, 128),
                                             kSkyLow,
                                             kSun,
                                             kMarble,
                                             Mix(kMarble, kMarbleShade, 200),
                                             kDoor,
                                             kLawn,
                                             kLawnDark,
                                             kNight,
                                             kContour,
                                             Mix(kNight, kContour, 192),
                                             Mix(kNight, kContour, 128),
                                             Mix(kNight, kContour, 64),
                                             Mix(kSkyLow, kMarble, 128)};
    return colours;
}
