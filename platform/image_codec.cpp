#include "platform/image_codec.h"

#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

// Decoding a picture larger than this is refused: it would hold a quarter of a 4 GiB
// machine's memory, and pictures of such sizes are far beyond what the GL accepts.
constexpr int kDecodeLimitMegabytes = 1024;

class QtBitmap final : public DecodedBitmap {
  public:
    explicit QtBitmap(QImage image) : m_image(std::move(image)) {}
    std::int32_t Width() const override { return m_image.width(); }
    std::int32_t Height() const override { return m_image.height(); }
    const std::uint8_t* Scan0() const override { return m_image.constBits(); }
    std::ptrdiff_t Stride() const override { return m_image.bytesPerLine(); }

  private:
    QImage m_image;  // Format_BGR888
};

QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Transparent pixels are laid onto white, as a picture on a page.
QImage Flattened(const QImage& image) {
    if (!image.hasAlphaChannel()) {
        return image;
    }
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setColorSpace(image.colorSpace());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return opaque;
}

}  // namespace

std::unique_ptr<DecodedBitmap> DecodeImageFile(const std::filesystem::path& path,
                                               std::string& reason) {
    QImageReader reader(QtPath(path));
    reader.setAllocationLimit(kDecodeLimitMegabytes);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        reason = reader.errorString().toStdString();
        return nullptr;
    }
    image = Flattened(image);
    const QColorSpace colorSpace = image.colorSpace();
    if (colorSpace.isValid() && colorSpace != QColorSpace(QColorSpace::SRgb)) {
        image.convertToColorSpace(QColorSpace::SRgb);
    }
    image = image.convertToFormat(QImage::Format_BGR888);
    if (image.isNull()) {
        reason = "not enough memory to convert the picture";
        return nullptr;
    }
    return std::make_unique<QtBitmap>(std::move(image));
}

bool EncodePngFile(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                   const std::uint8_t* packedBottomUp, std::string& reason) {
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull()) {
        reason = "not enough memory for the picture";
        return false;
    }
    const std::size_t rowBytes = std::size_t(width) * 3;
    for (std::int32_t row = 0; row < height; ++row) {
        std::copy_n(packedBottomUp + std::size_t(row) * rowBytes, rowBytes,
                    image.scanLine(height - 1 - row));
    }
    QImageWriter writer(QtPath(path), "png");
    if (!writer.write(image)) {
        reason = writer.errorString().toStdString();
        return false;
    }
    return true;
}
