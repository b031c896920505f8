// Writes the program's icon as a scalable SVG file for the desktop's icon theme, from the same
// shapes the raster icons are painted from (icon_shapes.h), in the 48 x 48 image's pixels.
// Usage: contoura_paint_icon_svg OUTPUT_FILE
//
// The edge half's contour runs along the inside of each region's boundary with the farther
// regions: each region's outline, less the parts that lie inside its other shapes or in a
// nearer region, is stroked twice the contour's width and clipped to the region. Only plain
// shapes, paths, gradients and clip paths, which every icon renderer draws.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tools/assets/icon_shapes.h"
#include "tools/assets/raster.h"

namespace {

struct Point {
    double x, y;
};

// Points along each outline per pixel of the 48 x 48 image.
constexpr int kStepsPerPixel = 8;
// How far inside a shape a point must lie to count as inside it, in pixels.
constexpr double kInside = 1e-6;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string number(text);
    while (number.back() == '0') {
        number.pop_back();
    }
    if (number.back() == '.') {
        number.pop_back();
    }
    return number == "-0" ? "0" : number;
}

std::string Colour(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

using Outline = std::vector<Point>;
using Inside = std::function<bool(Point)>;

Outline BoxOutline(const IconBox& box) {
    Outline outline;
    const Point corners[] = {{double(box.x0), double(box.y0)},
                             {double(box.x1), double(box.y0)},
                             {double(box.x1), double(box.y1)},
                             {double(box.x0), double(box.y1)}};
    for (int side = 0; side < 4; ++side) {
        const Point a = corners[side];
        const Point b = corners[(side + 1) % 4];
        const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) * kStepsPerPixel);
        for (int i = 0; i < steps; ++i) {
            outline.push_back({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
        }
    }
    return outline;
}

Outline CircleOutline(const IconCircle& circle) {
    Outline outline;
    const int steps = static_cast<int>(2 * std::numbers::pi * circle.r * kStepsPerPixel);
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        outline.push_back(
            {circle.cx + circle.r * std::cos(angle), circle.cy + circle.r * std::sin(angle)});
    }
    return outline;
}

// The dome's half-width at row y, 0 outside it.
double DomeHalfWidth(double y) {
    const double bulge = double(kDomeHalfWidth) * kDomeBulgeNum / kDomeBulgeDen;
    if (y < kDomeTip || y > kDomeWidest + bulge) {
        return 0;
    }
    if (y >= kDomeWidest) {
        const double d = (y - kDomeWidest) / bulge;
        return kDomeHalfWidth * std::sqrt(std::max(0.0, 1 - d * d));
    }
    const double t = (y - kDomeTip) / (kDomeWidest - kDomeTip);
    return kDomeHalfWidth * std::sqrt(t * t * t * (4 - 3 * t));
}

// Down the right side from the tip, then up the left; the rows crowd towards the tip and the
// bottom, where the outline turns fastest.
Outline DomeOutline() {
    const double bottom = kDomeWidest + double(kDomeHalfWidth) * kDomeBulgeNum / kDomeBulgeDen;
    const int steps = static_cast<int>((bottom - kDomeTip) * kStepsPerPixel) * 2;
    std::vector<double> rows;
    for (int i = 0; i <= steps; ++i) {
        const double s = double(i) / steps;
        rows.push_back(kDomeTip + (bottom - kDomeTip) * (1 - std::cos(std::numbers::pi * s)) / 2);
    }
    Outline outline;
    for (const double y : rows) {
        outline.push_back({kDomeCentreX + DomeHalfWidth(y), y});
    }
    for (auto row = rows.rbegin() + 1; row + 1 != rows.rend(); ++row) {
        outline.push_back({kDomeCentreX - DomeHalfWidth(*row), *row});
    }
    return outline;
}

bool InBox(Point p, const IconBox& box) {
    return p.x > box.x0 + kInside && p.x < box.x1 - kInside && p.y > box.y0 + kInside &&
           p.y < box.y1 - kInside;
}

bool InCircle(Point p, const IconCircle& circle) {
    return std::hypot(p.x - circle.cx, p.y - circle.cy) < circle.r - kInside;
}

bool InDome(Point p) {
    return std::abs(p.x - kDomeCentreX) < DomeHalfWidth(p.y) - kInside;
}

bool InLawn(Point p) {
    return p.y >= kIconGround - kInside;
}

// A region: its shapes as SVG elements, and each shape's outline with what covers its parts
// that are no boundary with a farther region.
struct Piece {
    std::string element;
    Outline outline;
    Inside covered;
};

// The parts of the outline that covered leaves, as the path data of open lines.
std::string UncoveredLines(const Outline& outline, const Inside& covered) {
    const size_t n = outline.size();
    size_t start = 0;
    while (start < n && !covered(outline[start])) {
        ++start;
    }
    std::string path;
    if (start == n) {
        // Nothing covered: the whole outline, closed.
        for (size_t i = 0; i < n; ++i) {
            path += (i == 0 ? "M" : "L") + Number(outline[i].x) + " " + Number(outline[i].y);
        }
        return path + "Z";
    }
    bool drawing = false;
    for (size_t k = 1; k <= n; ++k) {
        const Point& p = outline[(start + k) % n];
        if (covered(p)) {
            drawing = false;
            continue;
        }
        path += (drawing ? "L" : "M") + Number(p.x) + " " + Number(p.y);
        drawing = true;
    }
    return path;
}

std::string DomePath() {
    std::string path;
    const Outline outline = DomeOutline();
    for (size_t i = 0; i < outline.size(); ++i) {
        path += (i == 0 ? "M" : "L") + Number(outline[i].x) + " " + Number(outline[i].y);
    }
    return "<path d=\"" + path + "Z\"/>";
}

std::string RectElement(const IconBox& box) {
    return "<rect x=\"" + Number(box.x0) + "\" y=\"" + Number(box.y0) + "\" width=\"" +
           Number(box.x1 - box.x0) + "\" height=\"" + Number(box.y1 - box.y0) + "\"/>";
}

std::string CircleElement(const IconCircle& circle) {
    return "<circle cx=\"" + Number(circle.cx) + "\" cy=\"" + Number(circle.cy) + "\" r=\"" +
           Number(circle.r) + "\"/>";
}

std::vector<Piece> MarblePieces() {
    const auto inMarble = [](Point p, int except) {
        const bool inShapes[] = {InDome(p),
                                 InBox(p, kDrum),
                                 InBox(p, kMinaretShafts[0]),
                                 InBox(p, kMinaretShafts[1]),
                                 InCircle(p, kMinaretTops[0]),
                                 InCircle(p, kMinaretTops[1])};
        for (int i = 0; i < 6; ++i) {
            if (i != except && inShapes[i]) {
                return true;
            }
        }
        return false;
    };
    const auto coveredBut = [inMarble](int except) {
        return [inMarble, except](Point p) { return InLawn(p) || inMarble(p, except); };
    };
    return {{DomePath(), DomeOutline(), coveredBut(0)},
            {RectElement(kDrum), BoxOutline(kDrum), coveredBut(1)},
            {RectElement(kMinaretShafts[0]), BoxOutline(kMinaretShafts[0]), coveredBut(2)},
            {RectElement(kMinaretShafts[1]), BoxOutline(kMinaretShafts[1]), coveredBut(3)},
            {CircleElement(kMinaretTops[0]), CircleOutline(kMinaretTops[0]), coveredBut(4)},
            {CircleElement(kMinaretTops[1]), CircleOutline(kMinaretTops[1]), coveredBut(5)}};
}

std::vector<Piece> DoorPieces() {
    return {{RectElement(kDoorShaft), BoxOutline(kDoorShaft),
             [](Point p) { return InLawn(p) || InCircle(p, kDoorArch); }},
            {CircleElement(kDoorArch), CircleOutline(kDoorArch),
             [](Point p) { return InLawn(p) || InBox(p, kDoorShaft); }}};
}

std::vector<Piece> SunPieces() {
    return {{CircleElement(kSunDisc), CircleOutline(kSunDisc), [](Point) { return false; }}};
}

std::string Shapes(const std::vector<Piece>& pieces) {
    std::string shapes;
    for (const Piece& piece : pieces) {
        shapes += piece.element;
    }
    return shapes;
}

// The region in its picture colour.
std::string Filled(const std::vector<Piece>& pieces, const std::string& fill) {
    return "<g fill=\"" + fill + "\">" + Shapes(pieces) + "</g>\n";
}

// The region in the edge image: dark, with the contour inside its boundary.
std::string Contoured(const std::vector<Piece>& pieces, const std::string& clipId) {
    std::string lines;
    for (const Piece& piece : pieces) {
        lines += UncoveredLines(piece.outline, piece.covered);
    }
    return "<g clip-path=\"url(#" + clipId + ")\"><g fill=\"" + Colour(kIconNight) + "\">" +
           Shapes(pieces) + "</g><path d=\"" + lines + "\" fill=\"none\" stroke=\"" +
           Colour(kIconContour) + "\" stroke-width=\"" + Number(2 * kIconContourWidth) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></g>\n";
}

std::string Gradient(const std::string& id, int y0, int y1, Rgb from, Rgb to) {
    return "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
           Number(y0) + "\" x2=\"0\" y2=\"" + Number(y1) + "\"><stop offset=\"0\" stop-color=\"" +
           Colour(from) + "\"/><stop offset=\"1\" stop-color=\"" + Colour(to) +
           "\"/></linearGradient>\n";
}

std::string Svg() {
    const std::vector<Piece> marble = MarblePieces();
    const std::vector<Piece> door = DoorPieces();
    const std::vector<Piece> sun = SunPieces();
    const std::string side = Number(kIconSide);
    const IconBox lawn{0, kIconGround, kIconSide, kIconSide};
    const IconBox lawnContour{0, kIconGround, kIconSide, kIconGround + kIconContourWidth};
    const IconBox edgeHalf{kIconSplit, 0, kIconSide, kIconSide};
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" +
                      side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    svg += "<defs>\n";
    svg += "<clipPath id=\"tile\"><rect width=\"" + side + "\" height=\"" + side + "\" rx=\"" +
           Number(kIconCornerRadius) + "\"/></clipPath>\n";
    svg += "<clipPath id=\"edges\">" + RectElement(edgeHalf) + "</clipPath>\n";
    svg += "<clipPath id=\"sun\">" + Shapes(sun) + "</clipPath>\n";
    svg += "<clipPath id=\"marble\">" + Shapes(marble) + "</clipPath>\n";
    svg += "<clipPath id=\"door\">" + Shapes(door) + "</clipPath>\n";
    svg += Gradient("sky", 0, kIconGround, kIconSkyTop, kIconSkyLow);
    svg += Gradient("lawn", kIconGround, kIconSide, kIconLawn, kIconLawnDark);
    svg += "</defs>\n<g clip-path=\"url(#tile)\">\n";
    // The picture, whose right half the edge image covers.
    svg += "<rect width=\"" + side + "\" height=\"" + Number(kIconGround) +
           "\" fill=\"url(#sky)\"/>\n";
    svg += Filled(sun, Colour(kIconSun));
    svg += Filled(marble, Colour(kIconMarble));
    svg += Filled(door, Colour(kIconDoor));
    svg += "<g fill=\"url(#lawn)\">" + RectElement(lawn) + "</g>\n";
    // The edge image, from the farthest region to the nearest.
    svg += "<g clip-path=\"url(#edges)\">\n";
    svg += "<g fill=\"" + Colour(kIconNight) + "\">" + RectElement(edgeHalf) + "</g>\n";
    svg += Contoured(sun, "sun");
    svg += Contoured(marble, "marble");
    svg += Contoured(door, "door");
    svg += "<g fill=\"" + Colour(kIconNight) + "\">" + RectElement(lawn) + "</g>\n";
    svg += "<g fill=\"" + Colour(kIconContour) + "\">" + RectElement(lawnContour) + "</g>\n";
    svg += "</g>\n</g>\n</svg>\n";
    return svg;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    const std::string svg = Svg();
    return WriteWholeFile(argv[1], std::vector<uint8_t>(svg.begin(), svg.end())) ? 0 : 1;
}
