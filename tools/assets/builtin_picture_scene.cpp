#include "tools/assets/builtin_picture_scene.h"

#include <vector>

#include "tools/assets/scene_shapes.h"

namespace {

// Picture rows (from the top): the building stands on kGround, which the water mirrors about;
// the pool, walkways and tree rows converge on the vanishing point.
constexpr int kGround = 322;
constexpr int kVanishX = 400;
constexpr int kVanishY = 318;
constexpr int kPoolStart = 338;

constexpr Rgb kSkyTop{34, 88, 168};
constexpr Rgb kSkyHorizon{200, 224, 242};
constexpr Rgb kSunCore{255, 246, 204};
constexpr Rgb kSunGlow{255, 226, 150};
constexpr Rgb kCloudLit{252, 253, 255};
constexpr Rgb kCloudShade{206, 218, 236};
constexpr Rgb kMarbleLit{250, 248, 242};
constexpr Rgb kMarbleShade{198, 202, 214};
constexpr Rgb kRecess{132, 140, 164};
constexpr Rgb kRecessDeep{92, 98, 124};
constexpr Rgb kPlinthTop{236, 232, 224};
constexpr Rgb kPlinthFace{204, 198, 192};
constexpr Rgb kDistantTrees{64, 98, 84};
constexpr Rgb kLawnLight{108, 168, 72};
constexpr Rgb kLawnDark{98, 158, 66};
constexpr Rgb kWalkway{222, 196, 170};
constexpr Rgb kRim{168, 142, 124};
constexpr Rgb kWater{24, 64, 86};
constexpr Rgb kCypressLit{58, 112, 58};
constexpr Rgb kCypressShade{22, 60, 36};
constexpr Rgb kCanopyLit{120, 172, 72};
constexpr Rgb kCanopyShade{34, 82, 40};
constexpr Rgb kBark{88, 62, 44};

// Lit from the upper left: weight 0 at the left edge of a shape of half-width halfWidth about
// cx, 256 at its right edge.
int64_t ShadeAcross(ScenePoint p, int cx, int halfWidth) {
    return (p.x - Sub(cx) + Sub(halfWidth)) * 256 / (2 * Sub(halfWidth));
}

// A minaret on column cx whose shaft runs from row base up to row top, crowned by a domed
// kiosk; true with its colour when p lies on it.
bool Minaret(ScenePoint p, int cx, int base, int top, Rgb& colour) {
    const int kiosk = top - 12;
    if (Onion(p, cx, kiosk - 20, kiosk - 6, 9, 5) ||
        InRect(p, cx - 1, kiosk - 30, cx + 1, kiosk - 18)) {
        colour = Mix(kMarbleLit, kMarbleShade, ShadeAcross(p, cx, 9));
        return true;
    }
    if (InRect(p, cx - 10, kiosk - 2, cx + 10, kiosk + 1) ||
        InRect(p, cx - 8, kiosk, cx + 8, top)) {
        const bool opening = InRect(p, cx - 5, kiosk + 2, cx + 5, top - 1);
        colour = opening ? kRecessDeep : Mix(kMarbleLit, kMarbleShade, ShadeAcross(p, cx, 10));
        return true;
    }
    const int height = base - top;
    for (int ring = 0; ring < 3; ++ring) {
        const int y = top + height * ring / 3;
        if (InRect(p, cx - 11, y, cx + 11, y + 4)) {
            colour = Mix(kMarbleLit, kMarbleShade, ShadeAcross(p, cx, 11));
            return true;
        }
        if (InRect(p, cx - 9, y + 4, cx + 9, y + 6)) {
            colour = kRecess;
            return true;
        }
    }
    // The shaft narrows from 8 px at the base to 6 px at the top.
    const int64_t dx = p.x - Sub(cx);
    const int64_t halfWidth = Sub(6) + (p.y - Sub(top)) * 2 / height;
    if (p.y >= Sub(top) && p.y < Sub(base) && dx * dx < halfWidth * halfWidth) {
        colour = dx < 0 ? kMarbleLit : Mix(kMarbleLit, kMarbleShade, 180);
        return true;
    }
    return false;
}

// The central block with its portal, arches, roof kiosks, drum and dome; true with its colour
// when p lies on it.
bool MainBuilding(ScenePoint p, Rgb& colour) {
    // Central dome with its finial, on a drum.
    if (InEllipse(p, 400, 66, 4, 4) || InRect(p, 399, 52, 401, 80)) {
        colour = Mix(kMarbleLit, kMarbleShade, 120);
        return true;
    }
    if (Onion(p, 400, 76, 156, 62, 44)) {
        colour = Mix(kMarbleLit, kMarbleShade, ShadeAcross(p, 400, 62) - 30);
        return true;
    }
    if (InRect(p, 356, 190, 444, 214)) {
        colour = Mix(kMarbleLit, kMarbleShade, ShadeAcross(p, 400, 44) / 2 + 40);
        return true;
    }
    // Small domed kiosks on the roof corners.
    for (const int cx : {322, 478}) {
        if (Onion(p, cx, 164, 186, 16, 8)) {
            colour = Mix(kMarbleLit, kMarbleShade, ShadeAcross(p, cx, 16));
            return true;
        }
        if (InRect(p, cx - 15, 192, cx + 15, 212)) {
            const bool opening = PointedArch(p, cx - 5, cx + 5, 200, 212);
            colour = opening ? kRecessDeep : kMarbleLit;
            return true;
        }
        if (InRect(p, cx - 17, 188, cx + 17, 192)) {
            colour = kMarbleShade;
            return true;
        }
    }
    // The portal rises above the block; its tall arch and the side arches are in shadow.
    const bool portal = InRect(p, 358, 198, 442, 300);
    if (!portal && !InRect(p, 290, 212, 510, 300)) {
        return false;
    }
    if (PointedArch(p, 374, 426, 250, 300)) {
        colour = PointedArch(p, 382, 418, 258, 300) ? kRecessDeep : kRecess;
        return true;
    }
    for (const int x0 : {318, 456}) {
        for (const int spring : {238, 276}) {
            if (PointedArch(p, x0, x0 + 26, spring, spring + 20)) {
                colour = kRecess;
                return true;
            }
        }
    }
    const bool sideFacet = InRect(p, 290, 212, 306, 300) || InRect(p, 494, 212, 510, 300);
    if (portal) {
        colour = InRect(p, 364, 204, 436, 300) ? kMarbleLit : Mix(kMarbleLit, kMarbleShade, 90);
    } else if (sideFacet) {
        colour = Mix(kMarbleLit, kMarbleShade, p.x < Sub(400) ? 70 : 230);
    } else {
        colour = Mix(kMarbleLit, kMarbleShade, 40);
    }
    return true;
}

// The band of far trees along the horizon, behind the building.
bool DistantTrees(ScenePoint p) {
    if (InRect(p, 0, 302, kSceneWidth, kGround)) {
        return true;
    }
    for (int i = 0; i < 38; ++i) {
        const int radius = 10 + (i * 37) % 9;
        if (InEllipse(p, i * 22 - 4, 306 - (i * 53) % 7, radius + 6, radius)) {
            return true;
        }
    }
    return false;
}

// Two fair-weather clouds on the right, flat underneath.
bool Cloud(ScenePoint p, Rgb& colour) {
    static constexpr int kPuffs[][4] = {{656, 92, 46, 22},  {694, 78, 36, 26},  {732, 94, 40, 18},
                                        {668, 186, 30, 12}, {694, 178, 26, 16}, {720, 188, 24, 10}};
    static constexpr int kFloors[] = {104, 194};
    for (int i = 0; i < 6; ++i) {
        const auto& puff = kPuffs[i];
        if (p.y < Sub(kFloors[i / 3]) && InEllipse(p, puff[0], puff[1], puff[2], puff[3])) {
            colour = Mix(kCloudLit, kCloudShade, (p.y - Sub(kFloors[i / 3] - 34)) * 256 / Sub(34));
            return true;
        }
    }
    return false;
}

// Sky from deep blue overhead to pale at the horizon, with the sun and clouds.
Rgb Sky(ScenePoint p) {
    Rgb sky = Mix(kSkyTop, kSkyHorizon, p.y * 256 / Sub(kGround));
    if (Cloud(p, sky)) {
        return sky;
    }
    // The sun's glow fades over two radii beyond its 30 px disc.
    const int64_t dx = p.x - Sub(118);
    const int64_t dy = p.y - Sub(104);
    const int64_t distance = IntSqrt(dx * dx + dy * dy);
    if (distance <= Sub(30)) {
        return kSunCore;
    }
    const int64_t fade = 256 - (distance - Sub(30)) * 256 / Sub(60);
    if (fade <= 0) {
        return sky;
    }
    return Mix(sky, kSunGlow, fade * fade / 256 * 3 / 4);
}

// What stands above the ground line at p, also what the water mirrors.
Rgb Backdrop(ScenePoint p) {
    Rgb colour;
    for (const int cx : {222, 578}) {
        if (Minaret(p, cx, 302, 142, colour)) {
            return colour;
        }
    }
    if (InRect(p, 200, 298, 600, 302)) {
        return kPlinthTop;
    }
    if (InRect(p, 204, 302, 596, kGround)) {
        return InRect(p, 204, 318, 596, kGround) ? kRecess : kPlinthFace;
    }
    if (MainBuilding(p, colour)) {
        return colour;
    }
    for (const int cx : {258, 542}) {
        if (Minaret(p, cx, 298, 152, colour)) {
            return Mix(colour, kMarbleShade, 60);
        }
    }
    if (DistantTrees(p)) {
        return kDistantTrees;
    }
    return Sky(p);
}

// Ground beyond the building's foot: pool, its stone rim and walkways, striped lawns.
Rgb Ground(ScenePoint p) {
    const int64_t depth = p.y - Sub(kVanishY);
    const int64_t dx = p.x - Sub(kVanishX);
    const int64_t across = (dx < 0 ? -dx : dx) * 282;
    if (p.y >= Sub(kPoolStart) && across < depth * 150) {
        const Rgb mirrored = Backdrop({p.x, Sub(2 * kGround) - p.y});
        return Mix(Mix(mirrored, kRecessDeep, 50), kWater, 120);
    }
    if (p.y >= Sub(kPoolStart - 3) && across < depth * 158) {
        return kRim;
    }
    if (p.y >= Sub(kPoolStart - 8) && across < depth * 210) {
        return kWalkway;
    }
    // Mowing stripes fade out towards the building, where they would crowd together.
    const bool stripe = ((dx * 3 / depth) & 1) != 0;
    Rgb lawn = Mix(kLawnDark, kLawnLight, stripe ? depth * 256 / Sub(160) : 0);
    lawn = Mix(lawn, kSkyHorizon, 60 - depth * 60 / Sub(120));
    if (InEllipse(p, 700, 590, 80, 12)) {
        lawn = Mix(lawn, kCanopyShade, 110);
    }
    return lawn;
}

struct TreeSpot {
    int x = 0;
    int base = 0;
    int height = 0;
    int halfWidth = 0;
};

// Two rows of cypresses along the walkways, nearest first so the first hit is in front.
std::vector<TreeSpot> CypressRows() {
    std::vector<TreeSpot> trees;
    for (int i = 0; i < 16; ++i) {
        const int depth = 4000 / (2 * i + 18);
        for (const int side : {-1, 1}) {
            trees.push_back({kVanishX + side * depth * 90 / 100, kVanishY + depth, depth * 72 / 100,
                             depth * 12 / 100 + 1});
        }
    }
    return trees;
}

// Every tree standing on the lawns; true with its colour when p lies on one.
bool Trees(ScenePoint p, Rgb& colour) {
    // Lone broad tree on the right, in front of everything else.
    static constexpr int kCanopy[][3] = {
        {712, 428, 56}, {668, 456, 40}, {756, 458, 40}, {690, 398, 40}, {736, 396, 38}};
    for (const auto& blob : kCanopy) {
        if (InEllipse(p, blob[0], blob[1], blob[2], blob[2])) {
            const int64_t along = (p.x - Sub(650)) + (p.y - Sub(360));
            colour = Mix(kCanopyLit, kCanopyShade, along * 256 / Sub(220));
            return true;
        }
    }
    if (InRect(p, 705, 470, 719, 590)) {
        colour = p.x < Sub(710) ? Mix(kBark, kLawnLight, 60) : kBark;
        return true;
    }
    static const std::vector<TreeSpot> rows = CypressRows();
    for (const TreeSpot& tree : rows) {
        if (Flame(p, tree.x, tree.base, tree.height, tree.halfWidth)) {
            colour = Mix(kCypressLit, kCypressShade, ShadeAcross(p, tree.x, tree.halfWidth));
            return true;
        }
    }
    return false;
}

}  // namespace

Rgb SceneColour(ScenePoint p) {
    Rgb colour;
    if (Trees(p, colour)) {
        return colour;
    }
    return p.y < Sub(kGround) ? Backdrop(p) : Ground(p);
}
