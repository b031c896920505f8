// Qt's image writer and reader.

#include "tests/support/picture_writer.h"

#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>
#include <algorithm>

namespace {

QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// kRgb8 leaves the switch for the return at the end. kRgb16 takes Qt's format of four 16-bit
// channels, the fourth unused.
QImage::Format QtFormat(StoredAs storedAs) {
    switch (storedAs) {
        case StoredAs::kArgb8:
            return QImage::Format_ARGB32;
        case StoredAs::kRgb16:
            return QImage::Format_RGBX64;
        case StoredAs::kGrey8:
            return QImage::Format_Grayscale8;
        case StoredAs::kPalette8:
            return QImage::Format_Indexed8;
        case StoredAs::kRgb8:
            break;
    }
    return QImage::Format_RGB888;
}

QImage QtImage(const ArgbPicture& picture, StoredAs storedAs) {
    QImage image(picture.width, picture.height, QtFormat(storedAs));
    if (storedAs == StoredAs::kPalette8) {
        // The colour table lists each colour once, in order of first appearance: pixels A, B, A
        // give the table A, B and the indices 0, 1, 0. Eight-bit indices allow 256 colours at
        // most.
        QList<QRgb> colours;
        for (std::uint32_t argb : picture.pixels) {
            if (!colours.contains(argb)) {
                colours.push_back(argb);
            }
        }
        image.setColorTable(colours);
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t argb = picture.At(x, y);
            if (storedAs == StoredAs::kPalette8) {
                image.setPixel(x, y, uint(image.colorTable().indexOf(argb)));
            } else if (storedAs == StoredAs::kGrey8) {
                // The green channel alone becomes the grey value: 0xFF404040 is stored as 0x40,
                // and red and blue are ignored.
                image.scanLine(y)[x] = std::uint8_t(qGreen(argb));
            } else {
                // For 16-bit storage Qt widens each 8-bit channel by repeating its byte, so 0x80
                // becomes 0x8080.
                image.setPixel(x, y, argb);
            }
        }
    }
    return image;
}

}  // namespace

bool WritePictureFile(const ArgbPicture& picture, const std::filesystem::path& path,
                      const char* format, const PictureFileOptions& options) {
    QImage image = QtImage(picture, options.storedAs);
    if (options.profile == EmbeddedProfile::kLinearSrgb) {
        // This only labels the image with a colour space; the sample values stay as they are.
        image.setColorSpace(
            QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Linear));
    } else if (options.profile == EmbeddedProfile::kAdobeRgb) {
        image.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    }
    QImageWriter writer(QtPath(path), format);
    writer.setQuality(options.quality);
    return writer.write(image);
}

ArgbPicture ReadWithIndependentReader(const std::filesystem::path& path) {
    QImageReader reader(QtPath(path));
    // Changes the pixel layout, not the colour space. An unreadable file gives a null image, and
    // so a picture of 0 × 0.
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ArgbPicture picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Rows lie end to end in the picture: at width 3, row 2 starts at pixel 6.
        std::copy_n(row, image.width(), picture.pixels.begin() + std::ptrdiff_t(y) * image.width());
    }
    return picture;
}
