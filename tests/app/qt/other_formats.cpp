// Picture files in the formats Qt's writer has.
#include <QImage>

#include "tests/app/picture_files.h"

bool WriteOtherFormat(const TestPicture& picture, const std::filesystem::path& path) {
    QImage image(picture.width, picture.height, QImage::Format_BGR888);
    const std::size_t rowBytes = std::size_t(picture.width) * 3;
    for (int row = 0; row < picture.height; ++row) {
        // Buffer row 0 is the picture's bottom row.
        std::copy_n(&picture.pixels[row * rowBytes], rowBytes,
                    image.scanLine(picture.height - 1 - row));
    }
    // The format from the file name's suffix.
    return image.save(QString::fromStdString(path.string()), nullptr, 100);
}
