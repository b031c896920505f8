#include "platform/png_to_srgb.h"

#include <algorithm>
#include <cmath>

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

// Light in 65535ths: fine enough that sRGB's steepest slope (12.92 × 255 samples for all the
// light) moves a sample by 0.05 from one step to the next.
constexpr int kLightSteps = 65535;

// A determinant below this leaves primaries that span no colour space.
constexpr double kSmallestDeterminant = 1e-9;

// The cone responses of Bradford's chromatic adaptation.
constexpr Matrix kBradford = {
    {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};

constexpr PngChromaticities kSrgbChromaticities = {
    {0.3127, 0.3290}, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};

std::uint8_t SrgbEncoded(double light) {
    light = std::clamp(light, 0.0, 1.0);
    const double sample =
        light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::clamp(std::lround(sample * 255), 0L, 255L));
}

Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                product[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return product;
}

Vector Applied(const Matrix& m, const Vector& v) {
    Vector result{};
    for (int i = 0; i < 3; ++i) {
        result[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    }
    return result;
}

double Determinant(const Matrix& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The inverse by cofactors; the determinant is not small.
Matrix Inverse(const Matrix& m) {
    const double d = Determinant(m);
    Matrix inverse{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            inverse[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / d;
        }
    }
    return inverse;
}

// XYZ of a chromaticity at a luminance of 1.
Vector Xyz(const double xy[2]) {
    return {xy[0] / xy[1], 1, (1 - xy[0] - xy[1]) / xy[1]};
}

// Linear red, green, blue to XYZ, white giving the white point at a luminance of 1; false for
// primaries that span no colour space.
bool RgbToXyz(const PngChromaticities& c, Matrix& matrix) {
    const Vector r = Xyz(c.red), g = Xyz(c.green), b = Xyz(c.blue);
    const Matrix primaries = {{{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, {r[2], g[2], b[2]}}};
    if (std::abs(Determinant(primaries)) < kSmallestDeterminant) {
        return false;
    }
    const Vector scale = Applied(Inverse(primaries), Xyz(c.white));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            matrix[i][j] = primaries[i][j] * scale[j];
        }
    }
    return true;
}

// XYZ seen under one white to XYZ of the same colour under another.
Matrix Adaptation(const double from[2], const double to[2]) {
    const Vector source = Applied(kBradford, Xyz(from));
    const Vector target = Applied(kBradford, Xyz(to));
    Matrix scale{};
    for (int i = 0; i < 3; ++i) {
        scale[i][i] = target[i] / source[i];
    }
    return Product(Inverse(kBradford), Product(scale, kBradford));
}

}  // namespace

PngToSrgb::PngToSrgb(const PngColourSpace& space) {
    for (int sample = 0; sample < 256; ++sample) {
        const double stored = sample / 255.0;
        m_linear[sample] = std::pow(stored, 1 / space.encodingGamma);
        m_samples[sample] = SrgbEncoded(m_linear[sample]);
    }
    Matrix fileToXyz{}, srgbToXyz{};
    if (!space.hasOwnPrimaries || !RgbToXyz(space.primaries, fileToXyz) ||
        !RgbToXyz(kSrgbChromaticities, srgbToXyz)) {
        return;
    }
    const Matrix toSrgb =
        Product(Inverse(srgbToXyz),
                Product(Adaptation(space.primaries.white, kSrgbChromaticities.white), fileToXyz));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // A white whose cone responses vanish adapts to nothing.
            if (!std::isfinite(toSrgb[i][j])) {
                return;
            }
            m_matrix[i][j] = toSrgb[i][j];
        }
    }
    m_encoded.resize(kLightSteps + 1);
    for (int step = 0; step <= kLightSteps; ++step) {
        m_encoded[step] = SrgbEncoded(double(step) / kLightSteps);
    }
    m_mixesChannels = true;
}

void PngToSrgb::Convert(std::uint8_t* rows, std::int32_t width, std::int32_t height,
                        std::ptrdiff_t stride, int bytesPerPixel, SampleOrder order) const {
    const int red = order == SampleOrder::kRedGreenBlue ? 0 : 2;
    const int blue = 2 - red;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* pixel = rows + y * stride;
        for (std::int32_t x = 0; x < width; ++x, pixel += bytesPerPixel) {
            if (!m_mixesChannels) {
                for (int c = 0; c < 3; ++c) {
                    pixel[c] = m_samples[pixel[c]];
                }
                continue;
            }
            const Vector light = {m_linear[pixel[red]], m_linear[pixel[1]], m_linear[pixel[blue]]};
            const int at[3] = {red, 1, blue};
            for (int c = 0; c < 3; ++c) {
                const double value =
                    std::clamp(m_matrix[c][0] * light[0] + m_matrix[c][1] * light[1] +
                                   m_matrix[c][2] * light[2],
                               0.0, 1.0);
                pixel[at[c]] = m_encoded[std::size_t(value * kLightSteps + 0.5)];
            }
        }
    }
}
