/*
 * Works out in doubles what the edge shader should draw for one fragment. ShadeEdgeFragment takes
 * nine bilinear samples around the coordinate, sums them under two 3 x 3 kernels, and inverts the
 * gradient or blends it with the picture. Nothing is clamped until StoredByte turns a component
 * into a byte.
 */
#include "tests/gpu/edge_shader_model.h"

#include <algorithm>
#include <cmath>

namespace {

// The remainder keeps the sign of index, so -1 with size 8 gives -1, then 7.
int Wrap(int index, int size) {
    const int wrapped = index % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

Rgba operator*(const Rgba& c, double k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

Rgba operator+(const Rgba& c, const Rgba& d) {
    return {c.r + d.r, c.g + d.g, c.b + d.b, c.a + d.a};
}

// Weights at (dx, dy), indexed [dx + 1][dy + 1].
constexpr double kWeightsX[3][3] = {{-1, 0, 1}, {-2, 0, 2}, {-1, 0, 1}};
// Each table sums to 0, so a flat area, and the constant alpha, give no edge.
constexpr double kWeightsY[3][3] = {{1, 2, 1}, {0, 0, 0}, {-1, -2, -1}};

}  // namespace

Rgba TexelOf(const TestPicture& picture, int column, int row) {
    const std::uint8_t* bgr = picture.At(column, row);
    return {bgr[2] / 255.0, bgr[1] / 255.0, bgr[0] / 255.0, 1.0};
}

Rgba SampleLinear(const TestPicture& picture, double s, double t) {
    // Texel centres lie at halves: with width 8, s = 1/8 gives u = 0.5, an even blend of columns 0
    // and 1.
    const double u = s * picture.width - 0.5;
    const double v = t * picture.height - 0.5;
    // A cast would round towards zero; at s = 0, u is -0.5 and must give column -1, which wraps to
    // the last.
    const double column = std::floor(u), row = std::floor(v);
    const double alpha = u - column, beta = v - row;
    const int i0 = Wrap(static_cast<int>(column), picture.width);
    const int i1 = Wrap(static_cast<int>(column) + 1, picture.width);
    const int j0 = Wrap(static_cast<int>(row), picture.height);
    const int j1 = Wrap(static_cast<int>(row) + 1, picture.height);
    return TexelOf(picture, i0, j0) * ((1 - alpha) * (1 - beta)) +
           TexelOf(picture, i1, j0) * (alpha * (1 - beta)) +
           TexelOf(picture, i0, j1) * ((1 - alpha) * beta) +
           TexelOf(picture, i1, j1) * (alpha * beta);
}

Rgba ShadeEdgeFragment(const TestPicture& picture, double s, double t, double cartoonEffect) {
    const double width = picture.width, height = picture.height;
    const double xIndex = s * width, yIndex = t * height;
    Rgba edge{0, 0, 0, 0};
    // Strict comparisons keep an index of exactly 1.0 or width - 1.0 inside.
    const bool border =
        yIndex < 1.0 || yIndex > height - 1.0 || xIndex < 1.0 || xIndex > width - 1.0;
    if (!border) {
        Rgba sumX{0, 0, 0, 0}, sumY{0, 0, 0, 0};
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const Rgba texel = SampleLinear(picture, (xIndex + dx + 0.5) / width,
                                                (yIndex + dy + 0.5) / height);
                sumX = sumX + texel * kWeightsX[dx + 1][dy + 1];
                sumY = sumY + texel * kWeightsY[dx + 1][dy + 1];
            }
        }
        const auto magnitude = [](double x, double y) { return std::sqrt(x * x + y * y); };
        edge = {magnitude(sumX.r, sumY.r), magnitude(sumX.g, sumY.g), magnitude(sumX.b, sumY.b),
                magnitude(sumX.a, sumY.a)};
    }
    if (cartoonEffect > 0.5) {
        return edge * 0.5 + SampleLinear(picture, s, t) * 0.5;
    }
    return {1 - edge.r, 1 - edge.g, 1 - edge.b, 1 - edge.a};
}

int StoredByte(double component) {
    // Clamping comes first, as edges can exceed 1; 0.5 becomes 127.5 and is stored as 128.
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}
