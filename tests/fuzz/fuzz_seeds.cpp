// Writes the first inputs of the fuzzers that read picture files into a folder: every hostile
// file that is a file, and good pictures of each format at small odd sizes.
// Usage: contoura_fuzz_seeds FOLDER

#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/hostile_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::filesystem::path scratch = folder / "scratch";
    for (const HostileFile& file : HostileFiles()) {
        std::filesystem::create_directories(scratch);
        const std::filesystem::path written = file.write(scratch);
        if (std::filesystem::is_regular_file(written)) {
            std::filesystem::rename(written, folder / ("hostile_" + file.name));
        }
        std::filesystem::remove_all(scratch);
    }
    for (const char* format : {"bmp", "png", "jpg"}) {
        QImage picture(7, 5, QImage::Format_RGB888);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                picture.setPixel(x, y, qRgb(x * 36, y * 50, 128));
            }
        }
        picture.save(QString::fromStdString((folder / (std::string("good.") + format)).string()),
                     format);
    }
    // A progressive JPEG: another frame marker, and scans that each hold part of the picture.
    QImageWriter progressive(QString::fromStdString((folder / "good_progressive.jpg").string()),
                             "jpg");
    progressive.setProgressiveScanWrite(true);
    QImage picture(19, 11, QImage::Format_RGB888);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 19; ++x) {
            picture.setPixel(x, y, qRgb(x * 13, 255 - y * 23, (x * y) % 256));
        }
    }
    progressive.write(picture);
    return 0;
}
