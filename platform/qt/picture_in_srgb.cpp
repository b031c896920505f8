#include "platform/qt/picture_in_srgb.h"

#include <QByteArray>
#include <QColorSpace>
#include <algorithm>

#include "platform/png_colour_space.h"
#include "platform/png_to_srgb.h"

namespace {

// The profile of an iCCP chunk, inflated; an invalid colour space when it cannot be read.
QColorSpace PngProfile(std::span<const std::uint8_t> file, const PngColourSpace& space) {
    // qUncompress wants the inflated size first; a guess, which it grows as it needs.
    const qsizetype guess = qsizetype(std::min<std::size_t>(space.profileSize * 4, 1 << 20));
    QByteArray stream(4, '\0');
    for (int i = 0; i < 4; ++i) {
        stream[i] = char(guess >> (24 - 8 * i));
    }
    stream.append(reinterpret_cast<const char*>(file.data() + space.profileOffset),
                  qsizetype(space.profileSize));
    return QColorSpace::fromIccProfile(qUncompress(stream));
}

}  // namespace

QImage InSrgb(QImage image, std::span<const std::uint8_t> file, bool png) {
    const PngColourSpace tags =
        png ? ReadPngColourSpace(file.data(), file.size()) : PngColourSpace();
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
            colorSpace = PngProfile(file, tags);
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
