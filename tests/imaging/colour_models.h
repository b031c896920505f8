// Conversions to sRGB by the published numbers, models independent of any colour engine, for
// tests of decoded pictures: samples in 0 to 255, results before rounding.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

// Light from 0 to 1 as an sRGB sample, by sRGB's transfer function.
inline double SrgbSampleOfLight(double light) {
    light = std::clamp(light, 0.0, 1.0);
    return 255 * (light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055);
}

// A sample encoded with the gamma (the exponent the light was raised to) as an sRGB sample of
// the same light.
inline double SrgbSampleOfGamma(int sample, double encodingGamma) {
    return SrgbSampleOfLight(std::pow(sample / 255.0, 1 / encodingGamma));
}

// Adobe RGB (1998) to sRGB: decoded with the gamma (Adobe RGB's is 563/256), taken to XYZ and
// from there to linear sRGB by the two spaces' D65 matrices, then encoded.
inline std::array<double, 3> AdobeRgbAsSrgb(const std::array<int, 3>& adobe,
                                            double decodingGamma = 563.0 / 256) {
    constexpr double kToXyz[3][3] = {
        {0.57667, 0.18556, 0.18823}, {0.29734, 0.62736, 0.07529}, {0.02703, 0.07069, 0.99134}};
    constexpr double kToLinearSrgb[3][3] = {
        {3.24097, -1.53738, -0.49861}, {-0.96924, 1.87597, 0.04156}, {0.05563, -0.20398, 1.05697}};
    std::array<double, 3> linear{}, xyz{}, srgb{};
    for (int i = 0; i < 3; ++i) {
        linear[i] = std::pow(adobe[i] / 255.0, decodingGamma);
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            xyz[i] += kToXyz[i][j] * linear[j];
        }
    }
    for (int i = 0; i < 3; ++i) {
        double value = 0;
        for (int j = 0; j < 3; ++j) {
            value += kToLinearSrgb[i][j] * xyz[j];
        }
        srgb[i] = SrgbSampleOfLight(value);
    }
    return srgb;
}
