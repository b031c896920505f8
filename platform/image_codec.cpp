// Picture decoding and PNG encoding over Qt's QImageReader and QImageWriter.

#include "platform/image_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>
#include <cstring>

namespace {

// Largest image, in MB, the reader may allocate while decoding. Qt's default of 256 MB would
// refuse photographs above 67 megapixels, which it holds at 4 bytes per pixel; 1024 MB admits
// 268 megapixels, beyond any camera, and still refuses damaged headers that claim absurd sizes.
constexpr int kDecodeAllocationLimitMegabytes = 1024;

class QtDecodedBitmap final : public DecodedBitmap {
public:
    explicit QtDecodedBitmap(QImage image) : m_image(std::move(image)) {}
    std::int32_t Width() const override { return m_image.width(); }
    std::int32_t Height() const override { return m_image.height(); }
    const std::uint8_t* Scan0() const override { return m_image.constBits(); }
    std::ptrdiff_t Stride() const override { return m_image.bytesPerLine(); }

private:
    QImage m_image;  // Format_BGR888
};

// Paths are byte strings on Linux; Qt decodes them as the system does.
QString QtFileName(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// The picture laid onto an opaque white background, as on a page: in premultiplied form a
// sample over white is the sample plus the white that shows through, 255 - alpha.
QImage FlattenedOntoWhite(const QImage& image) {
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage opaque(image.width(), image.height(), QImage::Format_BGR888);
    if (premultiplied.isNull() || opaque.isNull()) {
        return {};
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        std::uint8_t* target = opaque.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = source[x];
            const int white = 255 - qAlpha(pixel);
            target[3 * x] = static_cast<std::uint8_t>(qBlue(pixel) + white);
            target[3 * x + 1] = static_cast<std::uint8_t>(qGreen(pixel) + white);
            target[3 * x + 2] = static_cast<std::uint8_t>(qRed(pixel) + white);
        }
    }
    return opaque;
}

}  // namespace

std::unique_ptr<DecodedBitmap> DecodeImageFile(const std::filesystem::path& path,
                                               std::string& reason) {
    QImageReader reader(QtFileName(path));
    // What the file holds decides, not its name: a PNG file named .jpg still opens.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kDecodeAllocationLimitMegabytes);
    QImage image;
    if (!reader.read(&image)) {
        reason = reader.errorString().toStdString();
        return nullptr;
    }
    const QColorSpace colorSpace = image.colorSpace();
    if (colorSpace.isValid() && colorSpace != QColorSpace(QColorSpace::SRgb)) {
        image.convertToColorSpace(QColorSpace::SRgb);
    }
    // Flattened after the conversion, so that the background is the white of sRGB.
    QImage bgr = image.hasAlphaChannel() ? FlattenedOntoWhite(image)
                                         : image.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull()) {
        reason = "Not enough memory to convert the picture to 24 bits per pixel";
        return nullptr;
    }
    return std::make_unique<QtDecodedBitmap>(std::move(bgr));
}

bool EncodePng(std::int32_t width, std::int32_t height, const std::uint8_t* topRow,
               std::ptrdiff_t stride, std::vector<std::uint8_t>& png, std::string& reason) {
    if (width <= 0 || height <= 0 || topRow == nullptr) {
        reason = "No picture to encode";
        return false;
    }
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull()) {
        reason = "Not enough memory for the picture";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (std::int32_t y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), topRow + static_cast<std::ptrdiff_t>(y) * stride, rowBytes);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        reason = writer.errorString().toStdString();
        return false;
    }
    png.assign(bytes.cbegin(), bytes.cend());
    return true;
}
