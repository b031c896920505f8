// Picture decoding and PNG encoding over Qt's QImageReader and QImageWriter.

#include "platform/image_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/qt/decoder_messages.h"
#include "platform/qt/picture_in_srgb.h"

namespace {

// Largest image, in MB, the reader may allocate while decoding. Qt's default of 256 MB would
// refuse photographs above 67 megapixels, which it holds at 4 bytes per pixel; 1024 MB admits
// 268 megapixels, beyond any camera, and still refuses damaged headers that claim absurd sizes.
constexpr int kDecodeAllocationLimitMegabytes = 1024;

class QtDecodedBitmap final : public DecodedBitmap {
public:
    QtDecodedBitmap(QImage image, PictureDamage damage)
        : m_image(std::move(image)), m_damage(damage) {}
    std::int32_t Width() const override { return m_image.width(); }
    std::int32_t Height() const override { return m_image.height(); }
    const std::uint8_t* Scan0() const override { return m_image.constBits(); }
    std::ptrdiff_t Stride() const override { return m_image.bytesPerLine(); }
    PictureDamage Damage() const override { return m_damage; }

private:
    QImage m_image;  // Format_BGR888
    PictureDamage m_damage;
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

// One read of a picture file, before its orientation is applied.
struct ReadPicture {
    QImage image;
    QImageIOHandler::Transformations transformation;
    bool intoZeroedPicture = false;  // the reader filled the zeroed picture it was handed
    QByteArray format;               // as the reader names it: "bmp", "jpeg", "png", ...
};

// A zeroed picture to read into, or a null one when the size is unknown or the picture would
// exceed the allocation limit (the reader then refuses the file itself). Its memory comes
// zeroed from the system, which maps a page only when it is first written, so a file that
// claims more rows than it holds costs only the rows it fills.
QImage ZeroedPicture(QSize size, QImage::Format format) {
    if (size.isEmpty() || format <= QImage::Format_Invalid || format >= QImage::NImageFormats) {
        return {};
    }
    const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 rowBytes = (qint64(size.width()) * bitsPerPixel + 31) / 32 * 4;
    if (rowBytes * size.height() > qint64(kDecodeAllocationLimitMegabytes) << 20) {
        return {};
    }
    void* const bits = std::calloc(static_cast<std::size_t>(rowBytes * size.height()), 1);
    if (bits == nullptr) {
        return {};
    }
    QImage picture(
        static_cast<uchar*>(bits), size.width(), size.height(), rowBytes, format,
        [](void* memory) { std::free(memory); }, bits);
    if (picture.isNull()) {
        std::free(bits);
    }
    return picture;
}

// A reader over the picture's file or bytes, from their start each time.
using ReaderMaker = std::function<std::unique_ptr<QImageReader>()>;

// Qt's BMP reader leaves pixels unwritten: the rows a cut-short file lacks, and the pixels
// run-length data skip or never reach. A reader handed a picture of the size and format it is
// about to make fills that one instead, so reading into a zeroed picture keeps leftover memory
// out: what the file does not give is black, or colour 0 of its palette. Without a size the
// file's header decides; a top-down BMP reports its height negative.
bool ReadInto(const ReaderMaker& makeReader, QSize size, QImage::Format format, ReadPicture& read,
              std::string& reason) {
    const std::unique_ptr<QImageReader> made = makeReader();
    QImageReader& reader = *made;
    // What the file holds decides, not its name: a PNG file named .jpg still opens.
    reader.setDecideFormatFromContent(true);
    // Applied afterwards, so that the picture read can be told from the one handed over.
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kDecodeAllocationLimitMegabytes);
    if (!size.isValid()) {
        size = reader.size();
        size.setHeight(std::abs(size.height()));
        // Qt's JPEG reader answers with whatever its memory held when it cannot read the
        // header: its format is asked only once the header has given a size.
        format = size.isValid() ? reader.imageFormat() : QImage::Format_Invalid;
    }
    // Asked before the read, after which the reader forgets it.
    read.format = reader.format();
    read.image = ZeroedPicture(size, format);
    const uchar* zeroedBits = read.image.isNull() ? nullptr : read.image.constBits();
    // The upper half of the key numbers the picture's data, whatever is written into it.
    const qint64 zeroedData = read.image.cacheKey() >> 32;
    if (!reader.read(&read.image)) {
        reason = reader.errorString().toStdString();
        return false;
    }
    read.intoZeroedPicture = zeroedBits != nullptr && read.image.constBits() == zeroedBits &&
                             read.image.cacheKey() >> 32 == zeroedData;
    read.transformation = reader.transformation();
    return true;
}

// The picture turned as its EXIF orientation says, the way Qt's reader would.
QImage Oriented(QImage image, QImageIOHandler::Transformations transformation) {
    if (transformation &
        (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip)) {
        image = image.mirrored(transformation & QImageIOHandler::TransformationMirror,
                               transformation & QImageIOHandler::TransformationFlip);
    }
    if (transformation & QImageIOHandler::TransformationRotate90) {
        const QColorSpace colorSpace = image.colorSpace();  // which transformed() drops
        image = image.transformed(QTransform().rotate(90));
        image.setColorSpace(colorSpace);
    }
    return image;
}

// Both reads of a picture from its file's bytes, then its orientation, colour space and
// alpha; null with the reason when it cannot be decoded. The bytes tell a BMP's damage and a
// PNG's colour tags; libjpeg's messages caught in messages tell a JPEG's.
std::unique_ptr<DecodedBitmap> Decode(const ReaderMaker& makeReader,
                                      std::span<const std::uint8_t> bytes,
                                      const DecoderMessages& messages, std::string& reason) {
    ReadPicture read;
    if (!ReadInto(makeReader, QSize(), QImage::Format_Invalid, read, reason)) {
        return nullptr;
    }
    if (!read.intoZeroedPicture) {
        // The header told another size or format than the reader made: read again into that.
        ReadPicture again;
        if (!ReadInto(makeReader, read.image.size(), read.image.format(), again, reason)) {
            return nullptr;
        }
        read = std::move(again);
    }
    PictureDamage damage;
    if (read.format == "bmp") {
        damage = BmpDamage(bytes.data(), bytes.size(), bytes.size());
        if (damage.fill == DamageFill::kBlack && read.image.hasAlphaChannel()) {
            damage.fill = DamageFill::kWhite;  // zeroed pixels are transparent
        }
    } else if (messages.DataEnded()) {
        damage.damaged = true;
        damage.fill = DamageFill::kGrey;
    }
    QImage image =
        InSrgb(Oriented(std::move(read.image), read.transformation), bytes, read.format == "png");
    // Flattened after the conversion, so that the background is the white of sRGB.
    QImage bgr = image.hasAlphaChannel() ? FlattenedOntoWhite(image)
                                         : image.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull()) {
        reason = "Not enough memory to convert the picture to 24 bits per pixel";
        return nullptr;
    }
    return std::make_unique<QtDecodedBitmap>(std::move(bgr), damage);
}

// The caller's bytes as a QByteArray that reads them in place, never written.
QByteArray InPlace(std::span<const std::uint8_t> bytes) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size()));
}

}  // namespace

std::unique_ptr<DecodedBitmap> DecodeImageFile(const std::filesystem::path& path,
                                               std::string& reason) {
    const QString fileName = QtFileName(path);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // The reader tells why in its words ("File not found").
        const DecoderMessages messages;
        return Decode([&] { return std::make_unique<QImageReader>(fileName); }, {}, messages,
                      reason);
    }
    QByteArray bytes;
    const qint64 limit = qint64(kPictureFileLimitMegabytes) << 20;
    // In pieces, so that a stream that never ends stops at the limit.
    while (bytes.size() <= limit) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty()) {
            break;
        }
        bytes.append(piece);
    }
    return DecodeImageBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())),
                            reason);
}

std::unique_ptr<DecodedBitmap> DecodeImageBytes(std::span<const std::uint8_t> bytes,
                                                std::string& reason,
                                                std::vector<std::string>* notes) {
    if (bytes.size() > std::size_t(kPictureFileLimitMegabytes) << 20) {
        reason = "the file is larger than any picture the decoder takes";
        return nullptr;
    }
    QBuffer buffer;
    buffer.setData(InPlace(bytes));
    const DecoderMessages messages;
    std::unique_ptr<DecodedBitmap> bitmap = Decode(
        [&] {
            buffer.close();
            buffer.open(QIODevice::ReadOnly);
            return std::make_unique<QImageReader>(&buffer);
        },
        bytes, messages, reason);
    std::vector<std::string> said = messages.Notes();
    if (!bitmap && !messages.LastError().empty()) {
        reason += " (" + messages.LastError() + ")";
        std::erase(said, messages.LastError());
    }
    if (notes != nullptr) {
        notes->insert(notes->end(), said.begin(), said.end());
    }
    return bitmap;
}

bool PeekPictureSize(std::span<const std::uint8_t> bytes, std::int64_t& width,
                     std::int64_t& height) {
    // What the reader says of a header is said again by the decode that follows.
    const DecoderMessages quiet;
    QBuffer buffer;
    buffer.setData(InPlace(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid()) {
        return false;
    }
    width = size.width();
    height = std::abs(size.height());
    return true;
}

void StartImageDecoding() {
    // Qt's image reader needs nothing started.
}

std::vector<std::string> DecodableImageSuffixes() {
    std::vector<std::string> suffixes;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        suffixes.push_back(format.toLower().toStdString());
    }
    std::sort(suffixes.begin(), suffixes.end());
    suffixes.erase(std::unique(suffixes.begin(), suffixes.end()), suffixes.end());
    return suffixes;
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
