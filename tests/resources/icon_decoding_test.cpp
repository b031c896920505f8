// The committed icon through Qt's decoder: every image readable, and the same picture at
// every depth.
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include "tests/resources/icon_file.h"

namespace {

// An index the reader cannot jump to gives a null image, which the callers catch by its null state
// or its size. Converting to one format lets the tests read colours and alpha the same way at
// every depth.
QImage DecodeWithQt(int index) {
    QImageReader reader(QString::fromUtf8(CONTOURA_ICON_FILE), "ico");
    if (!reader.jumpToImage(index)) {
        return {};
    }
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

TEST(IconFile, QtCountsNineImages) {
    QImageReader reader(QString::fromUtf8(CONTOURA_ICON_FILE), "ico");
    EXPECT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), kIconEntries);
}

// This suite has no instantiation here; it relies on the one in icon_file_test.cpp, so both files
// must be linked into the same program. It then runs for each of the nine images.
TEST_P(IconVariantTest, QtDecodesItAtItsSize) {
    const auto [size, depth] = GetParam();
    const QImage image = DecodeWithQt(FindEntry(size, depth));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), size);
    EXPECT_EQ(image.height(), size);
}

// Qt's decoder applies the mask of palette images only, and the true-colour image of each size
// is the reference the palette images are compared with.
class IconPaletteImageTest : public IconVariantTest {};

TEST_P(IconPaletteImageTest, QtTurnsTheMaskIntoTransparency) {
    const auto [size, depth] = GetParam();
    const int index = FindEntry(size, depth);
    ASSERT_GE(index, 0);
    const DirectoryEntry entry = EntryAt(index);
    const QImage image = DecodeWithQt(index);
    ASSERT_EQ(image.size(), QSize(size, size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // A mask holds one bit per pixel, so the alpha must be fully 0 or fully 255. The
            // assertion ends the test at the first mismatch instead of reporting up to 48 * 48 =
            // 2304 of them.
            ASSERT_EQ(qAlpha(image.pixel(x, y)), Masked(entry, x, y) ? 0 : 255) << x << ", " << y;
        }
    }
}

// A palette can only approximate the true colours, so the images are compared by their mean
// difference, not for equality. Masked pixels are left out, because their colour is not part of
// the visible picture.
TEST_P(IconPaletteImageTest, QtDecodesTheSamePictureAsTheTrueColourImage) {
    const auto [size, depth] = GetParam();
    const int index = FindEntry(size, depth);
    ASSERT_GE(index, 0);
    const DirectoryEntry entry = EntryAt(index);
    const QImage image = DecodeWithQt(index);
    const QImage reference = DecodeWithQt(FindEntry(size, 24));
    ASSERT_EQ(image.size(), QSize(size, size));
    ASSERT_EQ(reference.size(), QSize(size, size));
    int64_t difference = 0;
    int shown = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (Masked(entry, x, y)) {
                continue;
            }
            const QRgb a = image.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            ++shown;
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    }
    // Guards the division below against an image that is hidden entirely. That division is in
    // whole numbers: 100 shown pixels with a total difference of 2000 give 2000 / 300 = 6.
    ASSERT_GT(shown, 0);
    // Mean over the three channels of the shown pixels, in 8-bit steps.
    EXPECT_LE(difference / (3 * shown), 6);
}

// A derived fixture is a suite of its own, so the instantiation of IconVariantTest does not reach
// it. The 24-bit images are left out, being the reference.
INSTANTIATE_TEST_SUITE_P(PaletteImages, IconPaletteImageTest,
                         testing::Values(IconVariant{48, 4}, IconVariant{48, 8}, IconVariant{32, 4},
                                         IconVariant{32, 8}, IconVariant{16, 4},
                                         IconVariant{16, 8}),
                         VariantName);

}  // namespace
