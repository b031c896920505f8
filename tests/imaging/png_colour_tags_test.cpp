// What LoadImageFile makes of a PNG file's colour tags (sRGB, gAMA, cHRM, iCCP), the files
// written chunk by chunk so that every build decodes the same bytes: kept as stored where the
// tags mean sRGB, converted where they mean another space, each against a model of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/image_file.h"
#include "tests/imaging/colour_models.h"
#include "tests/imaging/file_bytes.h"
#include "tests/imaging/rgb_pixels.h"
#include "tests/imaging/temporary_folder.h"
#include "tests/support/icc_profile.h"
#include "tests/support/png_file_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Expected = std::array<double, 3>;

// sRGB's white point and primaries as a cHRM stores them, as image editors write them beside
// sRGB; and Adobe RGB (1998)'s.
constexpr std::array<std::uint32_t, 8> kSrgbChromaticities = {31270, 32900, 64000, 33000,
                                                              30000, 60000, 15000, 6000};
constexpr std::array<std::uint32_t, 8> kAdobeRgbChromaticities = {31270, 32900, 64000, 33000,
                                                                  21000, 71000, 15000, 6000};
// 1/2.2 and linear samples, in 100000ths.
constexpr std::uint32_t kGamma22 = 45455;
constexpr std::uint32_t kGammaLinear = 100000;
// Adobe RGB's gamma of 563/256, as the exponent a gAMA stores: 256/563.
constexpr std::uint32_t kGammaAdobeRgb = 45471;

// Every stored sample in each channel: x and its opposite 255 - x, and a third channel that
// takes each value once in another order; then a row of greys.
constexpr int kWidth = 256;
constexpr int kHeight = 2;
Rgb StoredAt(int x, int y) {
    return y == 0 ? Rgb{x, 255 - x, x * 7 % 256} : Rgb{x, x, x};
}

// What the decoder should give for a stored colour, and how far it may be off: nothing where
// the samples are kept or the shared code converts (the same bytes on every build), a step
// where a platform's colour engine converts, as Qt's and the Windows colour system's round
// their own ways.
struct Model {
    std::function<Expected(const Rgb&)> srgbOf;
    double tolerance;
};

Model Kept() {
    return {[](const Rgb& c) { return Expected{double(c[0]), double(c[1]), double(c[2])}; }, 0};
}

Model ByGamma(double encodingGamma) {
    return {[encodingGamma](const Rgb& c) {
                Expected e{};
                for (int i = 0; i < 3; ++i) {
                    // Rounded as the decoder rounds, so that its bytes are checked exactly.
                    e[i] = std::round(SrgbSampleOfGamma(c[i], encodingGamma));
                }
                return e;
            },
            0};
}

Model FromAdobeRgb(double decodingGamma, double tolerance) {
    return {[decodingGamma](const Rgb& c) { return AdobeRgbAsSrgb(c, decodingGamma); }, tolerance};
}

// Samples of linear light.
Model FromLinear(double tolerance) {
    return {[](const Rgb& c) {
                return Expected{SrgbSampleOfLight(c[0] / 255.0), SrgbSampleOfLight(c[1] / 255.0),
                                SrgbSampleOfLight(c[2] / 255.0)};
            },
            tolerance};
}

// Where a platform's colour engine converts an embedded profile: Qt's tables and the colour
// system's (Little CMS under Wine) each come within a step of the published numbers (0.82 and
// 0.55 steps at worst here), so the builds agree within a step of each other.
constexpr double kColourEngineTolerance = 1;

struct TagCase {
    const char* name;
    std::vector<PngChunk> chunks;
    Model model;
    bool converts;  // the model differs from the stored samples
    std::vector<PngChunk> afterData = {};
};

PngChunk Damaged(PngChunk chunk) {
    chunk.damagedCheckSum = true;
    return chunk;
}

void PrintTo(const TagCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<TagCase> TagCases() {
    return {
        {"Untagged", {}, Kept(), false},
        {"SrgbAlone", {SrgbChunk()}, Kept(), false},
        {"SrgbGammaChromaticities",
         {SrgbChunk(), GammaChunk(kGamma22), ChromaticitiesChunk(kSrgbChromaticities)},
         Kept(),
         false},
        // sRGB wins over what gAMA and cHRM say beside it.
        {"SrgbBesideOtherGammaAndPrimaries",
         {GammaChunk(kGammaLinear), ChromaticitiesChunk(kAdobeRgbChromaticities), SrgbChunk()},
         Kept(),
         false},
        {"Gamma22Alone", {GammaChunk(kGamma22)}, Kept(), false},
        {"Gamma22SrgbChromaticities",
         {GammaChunk(kGamma22), ChromaticitiesChunk(kSrgbChromaticities)},
         Kept(),
         false},
        // cHRM alone gives no transfer function to convert by.
        {"ChromaticitiesAlone", {ChromaticitiesChunk(kAdobeRgbChromaticities)}, Kept(), false},
        {"GammaLinear", {GammaChunk(kGammaLinear)}, ByGamma(1.0), true},
        {"GammaLinearSrgbChromaticities",
         {ChromaticitiesChunk(kSrgbChromaticities), GammaChunk(kGammaLinear)},
         ByGamma(1.0),
         true},
        {"Gamma18", {GammaChunk(55556)}, ByGamma(0.55556), true},
        // The shared code's matrices are computed from the chromaticities, the model's are
        // the published ones: they differ by a fraction of a step.
        {"GammaChromaticitiesOfAdobeRgb",
         {GammaChunk(kGammaAdobeRgb), ChromaticitiesChunk(kAdobeRgbChromaticities)},
         FromAdobeRgb(100000.0 / kGammaAdobeRgb, 1),
         true},
        {"IccProfileLinear",
         {IccProfileChunk(LinearSrgbProfile())},
         FromLinear(kColourEngineTolerance),
         true},
        {"IccProfileAdobeRgb",
         {IccProfileChunk(AdobeRgbProfile())},
         FromAdobeRgb(563.0 / 256, kColourEngineTolerance),
         true},
        // Chromaticities that are no colours, or span no colour space: gAMA alone converts.
        {"GammaLinearChromaticitiesBeyondRealColours",
         {GammaChunk(kGammaLinear),
          ChromaticitiesChunk({31270, 32900, 64000, 33000, 30000, 80000, 15000, 6000})},
         ByGamma(1.0),
         true},
        {"GammaLinearPrimariesAllAlike",
         {GammaChunk(kGammaLinear),
          ChromaticitiesChunk({31270, 32900, 30000, 30000, 30000, 30000, 30000, 30000})},
         ByGamma(1.0),
         true},
        // Tags that are no tags: damaged, of the wrong size, void, or too late.
        {"GammaWithDamagedCheckSum", {Damaged(GammaChunk(kGammaLinear))}, Kept(), false},
        {"GammaOfThreeBytes", {{"gAMA", {0x00, 0x01, 0x86}}}, Kept(), false},
        {"GammaOfZero", {GammaChunk(0)}, Kept(), false},
        {"GammaAfterImageData", {}, Kept(), false, {GammaChunk(kGammaLinear)}},
        {"SrgbWithDamagedCheckSumBesideGamma",
         {Damaged(SrgbChunk()), GammaChunk(kGammaLinear)},
         ByGamma(1.0),
         true},
        // The profile wins over gAMA beside it.
        {"IccProfileBesideGamma",
         {GammaChunk(kGamma22), IccProfileChunk(LinearSrgbProfile())},
         FromLinear(kColourEngineTolerance),
         true},
    };
}

// The decoded picture of the samples written with the chunks; alpha, when given, for all.
Bytes DecodedPng(const std::vector<PngChunk>& chunks, int alpha, std::int32_t& width,
                 std::int32_t& height, const std::vector<PngChunk>& afterData = {}) {
    Bytes samples;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = StoredAt(x, y);
            samples.insert(samples.end(),
                           {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2])});
            if (alpha >= 0) {
                samples.push_back(std::uint8_t(alpha));
            }
        }
    }
    TemporaryFolder folder;
    const auto path = folder / "tagged.png";
    Bytes pixels;
    if (WriteFileBytes(
            path, PngFileBytes(kWidth, kHeight, alpha >= 0 ? 4 : 3, samples, chunks, afterData)) &&
        !LoadImageFile(path, width, height, pixels)) {
        pixels.clear();
    }
    return pixels;
}

class PngColourTagsTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(PngColourTagsTest, GiveTheSrgbSamplesOfTheirSpace) {
    const TagCase& c = GetParam();
    std::int32_t width = 0, height = 0;
    const Bytes pixels = DecodedPng(c.chunks, -1, width, height, c.afterData);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    double worst = -1, farthestFromStored = 0;
    std::ostringstream where;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb stored = StoredAt(x, y);
            const Rgb shown = PixelAt(pixels, width, height, x, y);
            const Expected expected = c.model.srgbOf(stored);
            for (int i = 0; i < 3; ++i) {
                farthestFromStored =
                    std::max(farthestFromStored, std::abs(expected[i] - stored[i]));
                const double off = std::abs(shown[i] - expected[i]);
                if (off > worst) {
                    worst = off;
                    where.str("");
                    where << "stored " << stored[0] << ", " << stored[1] << ", " << stored[2]
                          << " at " << x << ", " << y << " shown as " << shown[0] << ", "
                          << shown[1] << ", " << shown[2] << "; expected " << expected[0] << ", "
                          << expected[1] << ", " << expected[2];
                }
            }
        }
    }
    EXPECT_LE(worst, c.model.tolerance) << where.str();
    if (c.converts) {
        EXPECT_GT(farthestFromStored, 10) << "the model should convert these samples";
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, PngColourTagsTest, ::testing::ValuesIn(TagCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Translucent pixels are converted before they are laid onto white: white that shows through
// is sRGB's white, whatever the file's space.
TEST(PngColourTagsAlphaTest, GammaIsConvertedBeforeTheWhiteShowsThrough) {
    std::int32_t width = 0, height = 0;
    constexpr int kAlpha = 128;
    const Bytes pixels = DecodedPng({GammaChunk(kGammaLinear)}, kAlpha, width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    int worst = -1;
    for (int x = 0; x < kWidth; ++x) {
        const Rgb shown = PixelAt(pixels, width, height, x, 0);
        const Rgb stored = StoredAt(x, 0);
        for (int i = 0; i < 3; ++i) {
            const double srgb = std::round(SrgbSampleOfGamma(stored[i], 1.0));
            const double overWhite = srgb * kAlpha / 255 + 255 - kAlpha;
            worst = std::max(worst, int(std::ceil(std::abs(shown[i] - overWhite))));
        }
    }
    // The premultiplication rounds once, to the nearest step.
    EXPECT_LE(worst, 1);
}

}  // namespace
