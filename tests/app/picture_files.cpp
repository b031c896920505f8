#include "tests/app/picture_files.h"

#include <QImage>
#include <QImageReader>

void SavePicture(const TestPicture& picture, const std::filesystem::path& path) {
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    for (int row = 0; row < picture.height; ++row) {
        // Buffer row 0 is the picture's bottom row.
        const std::uint8_t* source = &picture.pixels[std::size_t(row) * picture.width * 3];
        std::uint8_t* target = image.scanLine(picture.height - 1 - row);
        for (int x = 0; x < picture.width; ++x) {
            target[x * 3 + 0] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3 + 0];
        }
    }
    image.save(QString::fromStdString(path.string()), nullptr, 100);
}

TestPicture DecodePicture(const std::filesystem::path& path) {
    QImageReader reader(QString::fromStdString(path.string()));
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
    TestPicture picture{image.width(), image.height(),
                        std::vector<std::uint8_t>(std::size_t(image.width()) * image.height() * 3)};
    for (int row = 0; row < picture.height; ++row) {
        const std::uint8_t* source = image.constScanLine(picture.height - 1 - row);
        std::uint8_t* target = &picture.pixels[std::size_t(row) * picture.width * 3];
        for (int x = 0; x < picture.width; ++x) {
            target[x * 3 + 0] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3 + 0];
        }
    }
    return picture;
}
