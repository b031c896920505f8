#include "platform/qt/picture_in_srgb.h"

#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/png_colour_space.h"
#include "platform/png_to_srgb.h"

namespace {

// Largest colour chunk, in bytes, read from a PNG file: ICC profiles of displays and printers
// take a few MB at most.
constexpr qint64 kLargestColourChunk = 64 << 20;

// The signature and the colour chunks (iCCP, sRGB, gAMA, cHRM) of a PNG file before its first
// image data, read chunk by chunk, the other chunks skipped; empty when the file is no PNG file.
std::vector<std::uint8_t> PngColourChunks(const QString& fileName) {
    QFile file(fileName);
    std::vector<std::uint8_t> head;
    auto readMore = [&file, &head](qint64 bytes) {
        head.resize(head.size() + std::size_t(bytes));
        const bool read =
            file.read(reinterpret_cast<char*>(head.data() + head.size() - bytes), bytes) == bytes;
        if (!read) {
            head.resize(head.size() - std::size_t(bytes));
        }
        return read;
    };
    if (!file.open(QIODevice::ReadOnly) || !readMore(8) ||
        !IsPngSignature(head.data(), head.size())) {
        return {};
    }
    while (readMore(8)) {
        const std::uint8_t* frame = head.data() + head.size() - 8;
        const qint64 length = qint64(frame[0]) << 24 | frame[1] << 16 | frame[2] << 8 | frame[3];
        const bool colour =
            std::memcmp(frame + 4, "iCCP", 4) == 0 || std::memcmp(frame + 4, "sRGB", 4) == 0 ||
            std::memcmp(frame + 4, "gAMA", 4) == 0 || std::memcmp(frame + 4, "cHRM", 4) == 0;
        if (std::memcmp(frame + 4, "IDAT", 4) == 0 || std::memcmp(frame + 4, "IEND", 4) == 0) {
            break;
        }
        // The chunk's data and its check sum.
        const qint64 rest = length + 4;
        if (colour && rest <= kLargestColourChunk) {
            if (!readMore(rest)) {
                break;
            }
        } else {
            head.resize(head.size() - 8);
            if (file.skip(rest) != rest) {
                break;
            }
        }
    }
    return head;
}

// The profile of an iCCP chunk, inflated; an invalid colour space when it cannot be read.
QColorSpace PngProfile(const std::vector<std::uint8_t>& head, const PngColourSpace& space) {
    // qUncompress wants the inflated size first; a guess, which it grows as it needs.
    const qsizetype guess = qsizetype(std::min<std::size_t>(space.profileSize * 4, 1 << 20));
    QByteArray stream(4, '\0');
    for (int i = 0; i < 4; ++i) {
        stream[i] = char(guess >> (24 - 8 * i));
    }
    stream.append(reinterpret_cast<const char*>(head.data() + space.profileOffset),
                  qsizetype(space.profileSize));
    return QColorSpace::fromIccProfile(qUncompress(stream));
}

}  // namespace

QImage InSrgb(QImage image, const QString& fileName, bool png) {
    const std::vector<std::uint8_t> head = png && QFileInfo(fileName).isFile()
                                               ? PngColourChunks(fileName)
                                               : std::vector<std::uint8_t>();
    const PngColourSpace tags = ReadPngColourSpace(head.data(), head.size());
    QColorSpace colorSpace = image.colorSpace();
    switch (tags.kind) {
        case PngColourKind::kSrgb:
            return image;
        case PngColourKind::kGamma: {
            const bool alpha = image.hasAlphaChannel();
            // Byte orders that hold on any machine: red first with alpha, blue first without.
            image = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_BGR888);
            if (!image.isNull()) {
                PngToSrgb(tags).Convert(
                    image.bits(), image.width(), image.height(), image.bytesPerLine(),
                    alpha ? 4 : 3, alpha ? SampleOrder::kRedGreenBlue : SampleOrder::kBlueGreenRed);
            }
            return image;
        }
        case PngColourKind::kIccProfile:
            colorSpace = PngProfile(head, tags);
            image.setColorSpace(colorSpace);
            break;
        case PngColourKind::kNotPng:
            break;
    }
    if (colorSpace.isValid() && colorSpace != QColorSpace(QColorSpace::SRgb)) {
        image.convertToColorSpace(QColorSpace::SRgb);
    }
    return image;
}
