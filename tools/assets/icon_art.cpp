#include "tools/assets/icon_art.h"

#include <algorithm>

#include "tools/assets/icon_shapes.h"

namespace {

// Art coordinates per side of the tile; divisible by 64, 48, 32, 24 and 16 times the sample
// count, and by 256 and 128 times a smaller one.
constexpr int64_t kSpan = 1536;
static_assert(kSpan % kIconSide == 0);
// Art coordinates per pixel of the 48 x 48 image, the scale the shapes are drawn at.
constexpr int64_t kPx = kSpan / kIconSide;
// Samples per pixel along each axis, where a pixel spans enough art coordinates for them.
constexpr int kSamples = 8;
// Top of the lawn.
constexpr int64_t kGround = kIconGround * kPx;

constexpr Rgb kTransparent{0, 0, 0};
constexpr Rgb kSkyTop = kIconSkyTop;
constexpr Rgb kSkyLow = kIconSkyLow;
constexpr Rgb kSun = kIconSun;
constexpr Rgb kMarble = kIconMarble;
constexpr Rgb kMarbleShade = kIconMarbleShade;
constexpr Rgb kDoor = kIconDoor;
constexpr Rgb kLawn = kIconLawn;
constexpr Rgb kLawnDark = kIconLawnDark;
constexpr Rgb kNight = kIconNight;
constexpr Rgb kContour = kIconContour;

// What the picture shows at a point, from the farthest to the nearest.
enum class Region { kSky, kSun, kMarble, kDoor, kLawn };

// Shapes take whole pixels of the 48 x 48 image, points art coordinates.
bool InBox(int64_t x, int64_t y, const IconBox& box) {
    return x >= box.x0 * kPx && x < box.x1 * kPx && y >= box.y0 * kPx && y < box.y1 * kPx;
}

bool InCircle(int64_t x, int64_t y, const IconCircle& circle) {
    const int64_t dx = x - circle.cx * kPx;
    const int64_t dy = y - circle.cy * kPx;
    return dx * dx + dy * dy <= int64_t{circle.r} * circle.r * kPx * kPx;
}

// The onion dome of icon_shapes.h.
bool InDome(int64_t x, int64_t y) {
    constexpr int64_t cx = kDomeCentreX * kPx, tip = kDomeTip * kPx, widest = kDomeWidest * kPx,
                      rx = kDomeHalfWidth * kPx;
    const int64_t dx = x - cx;
    if (dx > rx || -dx > rx || y < tip) {
        return false;
    }
    if (y >= widest) {
        const int64_t dy = (y - widest) * kDomeBulgeDen / kDomeBulgeNum;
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
    if (detailed && (InBox(x, y, kDoorShaft) || InCircle(x, y, kDoorArch))) {
        return Region::kDoor;
    }
    if (InDome(x, y) || InBox(x, y, kDrum) ||
        (detailed && (InBox(x, y, kMinaretShafts[0]) || InBox(x, y, kMinaretShafts[1]) ||
                      InCircle(x, y, kMinaretTops[0]) || InCircle(x, y, kMinaretTops[1])))) {
        return Region::kMarble;
    }
    if (InCircle(x, y, kSunDisc)) {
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
            return x < kDomeCentreX * kPx ? kMarble
                                          : Mix(kMarble, kMarbleShade, kIconMarbleShadeWeight);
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
    constexpr int64_t r = kIconCornerRadius * kPx;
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
    // At 256 x 256 a pixel spans 6 art coordinates: 3 x 3 samples, 2 apart; at 128 x 128, 12:
    // 6 x 6.
    const int samples = pixel >= 2 * kSamples ? kSamples : static_cast<int>(pixel / 2);
    const int64_t step = pixel / samples;
    // The contour's width: that of 2 px at 48 x 48 where it spans at least one pixel and at most
    // four (1 px at 16 x 16, 24 x 24 and 32 x 32, 2.7 px at 64 x 64), else 4 px (128 x 128 and
    // 256 x 256), so large sizes keep a crisp line.
    const int64_t reach = std::max(pixel, std::min(4 * pixel, kIconContourWidth * kPx));
    const bool detailed = size >= 32;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // The split between picture and edge image falls between pixels at every size.
            const bool edgeSide = px * pixel >= kIconSplit * kPx;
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
