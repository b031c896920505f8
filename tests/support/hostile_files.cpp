#include "tests/support/hostile_files.h"

#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <fstream>
#include <random>

#include "tests/imaging/file_bytes.h"
#include "tests/support/hostile_files_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Path = std::filesystem::path;

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

ExpectedPixel Pixel(int x, int y, QRgb colour, int tolerance = 0) {
    return {x,
            y,
            std::uint8_t(qBlue(colour)),
            std::uint8_t(qGreen(colour)),
            std::uint8_t(qRed(colour)),
            tolerance};
}

// Red, green, blue and white quadrants from the top left, clockwise but for the last two: a
// picture whose orientation and every corner can be told at a glance.
QRgb QuadrantColour(int x, int y, int width, int height) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

QImage Quadrants(int width, int height, QImage::Format format = QImage::Format_RGB888) {
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, QuadrantColour(x, y, width, height));
        }
    }
    return image;
}

// The centre of each quadrant.
std::vector<ExpectedPixel> QuadrantPixels(int width, int height, int tolerance = 0) {
    std::vector<ExpectedPixel> pixels;
    for (int y : {height / 4, height * 3 / 4}) {
        for (int x : {width / 4, width * 3 / 4}) {
            pixels.push_back(Pixel(x, y, QuadrantColour(x, y, width, height), tolerance));
        }
    }
    return pixels;
}

Path Save(const QImage& image, const Path& path, const char* format, int quality = -1) {
    QImageWriter writer(QString::fromStdString(path.string()), format);
    writer.setQuality(quality);
    writer.write(image);
    return path;
}

Bytes ReadFileBytes(const Path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Packed BGR rows of a QImage, in the order given.
Bytes BgrRows(const QImage& image, bool bottomUp) {
    Bytes bgr;
    for (int row = 0; row < image.height(); ++row) {
        const int y = bottomUp ? image.height() - 1 - row : row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            bgr.insert(bgr.end(), {std::uint8_t(qBlue(colour)), std::uint8_t(qGreen(colour)),
                                   std::uint8_t(qRed(colour))});
        }
    }
    return bgr;
}

Bytes BottomUpBgr(const QImage& image) {
    return BgrRows(image, true);
}

Bytes TopDownBgr(const QImage& image) {
    return BgrRows(image, false);
}

std::vector<HostileFile> MakeTable() {
    std::vector<HostileFile> table;
    auto refused = [&](std::string name, std::function<Path(const Path&)> write) {
        table.push_back({std::move(name), std::move(write), false, 0, 0, {}});
    };
    auto decoded = [&](std::string name, std::function<Path(const Path&)> write, int width,
                       int height, std::vector<ExpectedPixel> pixels) {
        table.push_back(
            {std::move(name), std::move(write), true, width, height, std::move(pixels)});
    };

    refused("EmptyFile", [](const Path& folder) {
        WriteFileBytes(folder / "empty.bmp", {});
        return folder / "empty.bmp";
    });
    refused("RandomBytes", [](const Path& folder) {
        std::mt19937 random(7);
        Bytes bytes(3000);
        for (std::uint8_t& byte : bytes) {
            byte = std::uint8_t(random());
        }
        WriteFileBytes(folder / "random.jpg", bytes);
        return folder / "random.jpg";
    });
    refused("Directory", [](const Path& folder) {
        std::filesystem::create_directories(folder / "a_folder.png");
        return folder / "a_folder.png";
    });

    // The rows a cut-short BMP lacks are its top ones, and they come out black.
    std::vector<ExpectedPixel> truncatedBmp = {Pixel(10, 25, kBlue), Pixel(30, 25, kWhite),
                                               Pixel(10, 5, 0xFF000000), Pixel(30, 5, 0xFF000000)};
    decoded(
        "TruncatedBmp",
        [](const Path& folder) {
            Bytes bytes = BmpBytes(40, 30, BottomUpBgr(Quadrants(40, 30)));
            bytes.resize(54 + 40 * 3 * 10);  // the header and the bottom 10 rows
            WriteFileBytes(folder / "truncated.bmp", bytes);
            return folder / "truncated.bmp";
        },
        40, 30, truncatedBmp);
    refused("TruncatedPng", [](const Path& folder) {
        QImage noise(64, 64, QImage::Format_RGB888);
        std::mt19937 random(3);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                noise.setPixel(x, y, 0xFF000000 | (random() & 0xFFFFFF));
            }
        }
        const Path path = Save(noise, folder / "truncated.png", "png");
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        return path;
    });
    // Half the scan is there: the top rows of blocks show, the rest is the decoder's grey.
    decoded("TruncatedJpeg",
            [](const Path& folder) {
                const Path path = Save(Quadrants(64, 64), folder / "truncated.jpg", "jpg", 95);
                Bytes bytes = ReadFileBytes(path);
                const std::size_t scan = JpegScanStart(bytes);
                bytes.resize(scan + (bytes.size() - scan) / 2);
                WriteFileBytes(path, bytes);
                return path;
            },
            64, 64, {Pixel(8, 4, kRed, 24), Pixel(56, 4, kGreen, 24)});

    // Found by the fuzzer: Qt's JPEG reader, failing on the header, reports a format from
    // memory it never wrote.
    refused("JpegWithBrokenFrameMarker", [](const Path& folder) {
        const Path path = Save(Quadrants(16, 16), folder / "broken_marker.jpg", "jpg");
        Bytes bytes = ReadFileBytes(path);
        BreakJpegMarker(bytes, 0xC0);
        WriteFileBytes(path, bytes);
        return path;
    });
    refused("BmpClaiming100000x100000", [](const Path& folder) {
        Bytes bytes = BmpBytes(2, 2, Bytes(12, 0x80));
        PutLittleEndian32(bytes, 18, 100000);
        PutLittleEndian32(bytes, 22, 100000);
        WriteFileBytes(folder / "huge.bmp", bytes);
        return folder / "huge.bmp";
    });
    // Decompression bombs: a few bytes that claim tens of gigabytes of pixels.
    refused("PngClaiming100000x100000", [](const Path& folder) {
        const Path path = Save(Quadrants(16, 16), folder / "bomb.png", "png");
        Bytes bytes = ReadFileBytes(path);
        SetPngSize(bytes, 100000, 100000);
        WriteFileBytes(path, bytes);
        return path;
    });
    refused("JpegClaiming60000x60000", [](const Path& folder) {
        const Path path = Save(Quadrants(16, 16), folder / "bomb.jpg", "jpg");
        Bytes bytes = ReadFileBytes(path);
        SetJpegSize(bytes, 60000, 60000);
        WriteFileBytes(path, bytes);
        return path;
    });

    decoded(
        "Png1x20000",
        [](const Path& folder) { return Save(Quadrants(1, 20000), folder / "tall.png", "png"); }, 1,
        20000, {Pixel(0, 0, kGreen), Pixel(0, 19999, kWhite)});
    decoded(
        "Png20000x1",
        [](const Path& folder) { return Save(Quadrants(20000, 1), folder / "wide.png", "png"); },
        20000, 1, {Pixel(0, 0, kBlue), Pixel(19999, 0, kWhite)});

    // 16 bits per sample, each the 8-bit value repeated, so the 8-bit result is exact.
    decoded(
        "Png16BitsPerSample",
        [](const Path& folder) {
            return Save(Quadrants(16, 16, QImage::Format_RGBX64), folder / "deep.png", "png");
        },
        16, 16, QuadrantPixels(16, 16));
    decoded("PngGreyscale",
            [](const Path& folder) {
                QImage grey(16, 16, QImage::Format_Grayscale8);
                for (int y = 0; y < 16; ++y) {
                    std::fill_n(grey.scanLine(y), 16, std::uint8_t(y < 8 ? 0x40 : 0xC0));
                }
                return Save(grey, folder / "grey.png", "png");
            },
            16, 16, {Pixel(3, 3, 0xFF404040), Pixel(12, 12, 0xFFC0C0C0)});
    decoded(
        "PngPalette",
        [](const Path& folder) {
            QImage palette(16, 16, QImage::Format_Indexed8);
            palette.setColorTable({kRed, kGreen, kBlue, kWhite});
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    palette.setPixel(x, y, (y >= 8 ? 2 : 0) + (x >= 8 ? 1 : 0));
                }
            }
            return Save(palette, folder / "palette.png", "png");
        },
        16, 16, QuadrantPixels(16, 16));
    // Opaque red and blue on the left; on the right nothing, and black at half opacity.
    decoded("PngRgba",
            [](const Path& folder) {
                QImage rgba(16, 16, QImage::Format_ARGB32);
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 16; ++x) {
                        const QRgb right = y < 8 ? 0x0000FF00 : 0x80000000;
                        rgba.setPixel(x, y, x < 8 ? (y < 8 ? kRed : kBlue) : right);
                    }
                }
                return Save(rgba, folder / "rgba.png", "png");
            },
            16, 16,
            {Pixel(3, 3, kRed), Pixel(3, 12, kBlue), Pixel(12, 3, kWhite),
             Pixel(12, 12, 0xFF7F7F7F, 1)});

    decoded("CmykJpeg",
            [](const Path& folder) {
                WriteFileBytes(folder / "cmyk.jpg", CmykJpegOfFourInks());
                return folder / "cmyk.jpg";
            },
            16, 16,
            {Pixel(4, 4, kRed, 2), Pixel(12, 4, kGreen, 2), Pixel(4, 12, kBlue, 2),
             Pixel(12, 12, 0xFF808080, 2)});
    // Grey 128 under a linear profile is the sRGB grey 188.
    decoded("JpegWithIccProfile",
            [](const Path& folder) {
                QImage grey(16, 16, QImage::Format_RGB888);
                grey.fill(0xFF808080);
                grey.setColorSpace(QColorSpace(QColorSpace::Primaries::SRgb,
                                               QColorSpace::TransferFunction::Linear));
                return Save(grey, folder / "linear_profile.jpg", "jpg", 100);
            },
            16, 16, {Pixel(8, 8, 0xFFBCBCBC, 3)});
    // Turned a quarter and under a linear profile: both apply.
    decoded("JpegWithIccProfileAndExifOrientation6",
            [](const Path& folder) {
                QImage grey(32, 16, QImage::Format_RGB888);
                grey.fill(0xFF808080);
                grey.setColorSpace(QColorSpace(QColorSpace::Primaries::SRgb,
                                               QColorSpace::TransferFunction::Linear));
                const Path path = Save(grey, folder / "rotated_profile.jpg", "jpg", 100);
                Bytes bytes = ReadFileBytes(path);
                InsertExifOrientation(bytes, 6);
                WriteFileBytes(path, bytes);
                return path;
            },
            16, 32, {Pixel(8, 8, 0xFFBCBCBC, 3), Pixel(8, 24, 0xFFBCBCBC, 3)});
    // Stored 32 x 16; orientation 6 turns it a quarter clockwise to show 16 x 32.
    decoded("JpegExifOrientation6",
            [](const Path& folder) {
                const Path path = Save(Quadrants(32, 16), folder / "rotated.jpg", "jpg", 95);
                Bytes bytes = ReadFileBytes(path);
                InsertExifOrientation(bytes, 6);
                WriteFileBytes(path, bytes);
                return path;
            },
            16, 32,
            {Pixel(4, 8, kBlue, 24), Pixel(12, 8, kRed, 24), Pixel(4, 24, kWhite, 24),
             Pixel(12, 24, kGreen, 24)});

    decoded(
        "NonAsciiPathWithSpaces",
        [](const Path& folder) {
            const Path path = folder / std::filesystem::path(u8"Bild für Straße – 写真 1.png");
            return Save(Quadrants(16, 16), path, "png");
        },
        16, 16, QuadrantPixels(16, 16));
    decoded(
        "PngNamedBmp",
        [](const Path& folder) { return Save(Quadrants(16, 16), folder / "png.bmp", "png"); }, 16,
        16, QuadrantPixels(16, 16));
    decoded(
        "TopDownBmp",
        [](const Path& folder) {
            const QImage picture = Quadrants(8, 6);
            WriteFileBytes(folder / "top_down.bmp", TopDownBmpBytes(8, 6, TopDownBgr(picture)));
            return folder / "top_down.bmp";
        },
        8, 6, QuadrantPixels(8, 6));
    // Run-length data may end before the last pixel; what it leaves out is colour 0.
    decoded("Rle8BmpEndingEarly",
            [](const Path& folder) {
                WriteFileBytes(folder / "rle8.bmp",
                               Rle8BmpEndingAfterFourPixels(8, 4, kBlue, kRed));
                return folder / "rle8.bmp";
            },
            8, 4, {Pixel(1, 3, kRed), Pixel(6, 3, kBlue), Pixel(1, 0, kBlue), Pixel(6, 1, kBlue)});
    return table;
}

}  // namespace

const std::vector<HostileFile>& HostileFiles() {
    static const std::vector<HostileFile> table = MakeTable();
    return table;
}

std::string HostileFileName(const HostileFile& file) {
    return file.name;
}

void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.name;
}
