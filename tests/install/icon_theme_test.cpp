// The icon theme's PNG files the build paints: each decodes at its size with a transparent,
// antialiased rim, and shows the same picture as the committed Windows icon; the scalable icon
// renders (by librsvg, as GNOME's icon loader renders it) to the picture of the 48 px PNG.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QString>

#include "tests/resources/asset_bytes.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_path.h"

namespace {

constexpr size_t kIcoDirectoryBytes = 6;
constexpr size_t kIcoEntryBytes = 16;

QImage ThemeIcon(int size) {
    const std::string path = std::string(CONTOURA_THEME_ICONS) + "/" + std::to_string(size) + "x" +
                             std::to_string(size) + "/contoura.png";
    QImageReader reader(QString::fromStdString(path), "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// The committed icon's image of that size and depth, as Qt decodes it; null when there is none.
QImage CommittedIcon(int size, int depth) {
    const std::vector<uint8_t> ico = ReadAssetBytes(CONTOURA_ICON_FILE);
    const uint32_t count = LittleEndianField(ico, 4, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = kIcoDirectoryBytes + kIcoEntryBytes * i;
        if (LittleEndianField(ico, entry, 1) == static_cast<uint32_t>(size) &&
            LittleEndianField(ico, entry + 6, 2) == static_cast<uint32_t>(depth)) {
            QImageReader reader(QString::fromUtf8(CONTOURA_ICON_FILE), "ico");
            return reader.jumpToImage(static_cast<int>(i))
                       ? reader.read().convertToFormat(QImage::Format_ARGB32)
                       : QImage();
        }
    }
    return {};
}

class ThemeIconTest : public testing::TestWithParam<int> {};

TEST_P(ThemeIconTest, DecodesAtItsSizeWithTransparentCornersAndAnOpaqueMiddle) {
    const int size = GetParam();
    const QImage icon = ThemeIcon(size);
    ASSERT_FALSE(icon.isNull());
    ASSERT_EQ(icon.width(), size);
    ASSERT_EQ(icon.height(), size);
    // Even at 16 px, where the rounding spans under three pixels, a corner pixel is mostly
    // outside the tile.
    for (const auto& [x, y] :
         {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
        EXPECT_LT(qAlpha(icon.pixel(x, y)), 64) << x << ", " << y;
    }
    // The tile's corners are rounded over a sixth of its side.
    for (int y = size / 6; y < size - size / 6; ++y) {
        for (int x = size / 6; x < size - size / 6; ++x) {
            ASSERT_EQ(qAlpha(icon.pixel(x, y)), 255) << x << ", " << y;
        }
    }
}

TEST_P(ThemeIconTest, RimFadesOutInsteadOfEndingInSteps) {
    const int size = GetParam();
    const QImage icon = ThemeIcon(size);
    ASSERT_FALSE(icon.isNull());
    int partly = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(icon.pixel(x, y));
            partly += alpha > 0 && alpha < 255 ? 1 : 0;
            // A partly covered pixel keeps the colour of its covered part, never black.
            if (alpha > 0) {
                ASSERT_NE(icon.pixel(x, y) & 0xFFFFFF, 0u) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(partly, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIconTest, testing::Values(16, 24, 32, 48, 64, 128, 256),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "px";
                         });

class ThemeIconLikeCommittedTest : public testing::TestWithParam<int> {};

TEST_P(ThemeIconLikeCommittedTest, ShowsTheCommittedIconsPixels) {
    // Both come from one rendering: the .ico keeps the pixels the tile covers at least half
    // of, with their colours; the PNG has the same colours and the coverage as alpha. Qt
    // applies the mask of the palette images only, so the 8-bit image tells what is kept.
    const int size = GetParam();
    const QImage theme = ThemeIcon(size);
    const QImage colours = CommittedIcon(size, 24);
    const QImage mask = CommittedIcon(size, 8);
    ASSERT_FALSE(theme.isNull());
    ASSERT_EQ(colours.size(), theme.size());
    ASSERT_EQ(mask.size(), theme.size());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool kept = qAlpha(mask.pixel(x, y)) == 255;
            const QRgb painted = theme.pixel(x, y);
            ASSERT_EQ(kept, qAlpha(painted) >= 128) << x << ", " << y;
            if (kept) {
                ASSERT_EQ(colours.pixel(x, y) & 0xFFFFFF, painted & 0xFFFFFF) << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIconLikeCommittedTest, testing::Values(16, 32, 48),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "px";
                         });

// The scalable icon rendered at size x size; null when it does not render.
QImage RenderedSvg(int size, std::string& report) {
    const std::filesystem::path output = UniqueTempPath("icon.png");
    const ChildProcessResult render = RunChildProcess(
        CONTOURA_RSVG_CONVERT, {"--width", std::to_string(size), "--height", std::to_string(size),
                                "--output", output.string(), CONTOURA_SCALABLE_ICON});
    report = render.standardError;
    QImage image;
    if (render.exitCode == 0) {
        image = QImage(QString::fromStdString(output.string()), "png")
                    .convertToFormat(QImage::Format_ARGB32);
    }
    std::filesystem::remove(output);
    return image;
}

// Per pixel, each channel's value as the icon shows it over black and over white: a difference
// of coverage counts as much as one of colour.
double MeanDifferenceOverBlackAndWhite(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int background : {0, 255}) {
                const auto over = [background](int channel, int alpha) {
                    return (channel * alpha + background * (255 - alpha)) / 255.0;
                };
                sum += std::abs(over(qRed(p), qAlpha(p)) - over(qRed(q), qAlpha(q))) +
                       std::abs(over(qGreen(p), qAlpha(p)) - over(qGreen(q), qAlpha(q))) +
                       std::abs(over(qBlue(p), qAlpha(p)) - over(qBlue(q), qAlpha(q)));
            }
        }
    }
    return sum / (6.0 * a.width() * a.height());
}

TEST(ScalableIcon, RendersAt48PxAsThe48PxIconShowsIt) {
    std::string report;
    const QImage rendered = RenderedSvg(48, report);
    ASSERT_FALSE(rendered.isNull()) << CONTOURA_SCALABLE_ICON << " does not render: " << report;
    EXPECT_TRUE(report.empty()) << report;
    const QImage painted = ThemeIcon(48);
    ASSERT_EQ(rendered.size(), painted.size());
    // The shapes' edges are antialiased by different means (the PNG's samples, librsvg's
    // coverage), and the PNG lights a contour pixel fully from half its samples: measured 1.7
    // per channel on average for the same picture, 113 against the PNG turned left to right.
    EXPECT_LT(MeanDifferenceOverBlackAndWhite(rendered, painted), 4.0);
}

}  // namespace
