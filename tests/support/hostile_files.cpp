// The hostile files made of bytes here, and 8-bit RGB PNG files from the platform's encoder.
// The cases written by the tests' picture writers are added by AddPictureWriterCases.
#include "tests/support/hostile_files.h"

#include <random>

#include "platform/image_codec.h"
#include "tests/imaging/file_bytes.h"
#include "tests/support/hostile_files_bytes.h"
#include "tests/support/hostile_files_parts.h"
#include "tests/support/under_wine.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Path = std::filesystem::path;

// Packed BGR rows of the picture whose pixel at x, y (from the top left) is colour(x, y), in
// the order given.
Bytes BgrRows(int width, int height, bool bottomUp,
              const std::function<std::uint32_t(int x, int y)>& colour) {
    // Rows come out without padding, as the BMP and TIFF builders and SavePng take them.
    Bytes bgr;
    bgr.reserve(std::size_t(width) * height * 3);
    for (int row = 0; row < height; ++row) {
        // Bottom-up, the first row out is the picture's last: with height 30, row 0 is y 29 and
        // row 29 is y 0.
        const int y = bottomUp ? height - 1 - row : row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            // Colours hold red in bits 16 to 23 and blue in the lowest byte, so 0xFF8040 is stored
            // as 40, 80, FF. The top byte is dropped.
            bgr.insert(bgr.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)});
        }
    }
    return bgr;
}

Bytes QuadrantRows(int width, int height, bool bottomUp) {
    return BgrRows(width, height, bottomUp,
                   [=](int x, int y) { return QuadrantColour(x, y, width, height); });
}

// Writes top-down packed BGR rows as a PNG file with the platform's encoder.
Path SavePng(int width, int height, const Bytes& topDownBgr, const Path& path) {
    Bytes png;
    std::string reason;
    // When encoding fails nothing is written, yet the path is returned all the same, and the
    // reason is not reported.
    if (EncodePng(width, height, topDownBgr.data(), std::ptrdiff_t(width) * 3, png, reason)) {
        WriteFileBytes(path, png);
    }
    return path;
}

Path SaveQuadrantsPng(int width, int height, const Path& path) {
    return SavePng(width, height, QuadrantRows(width, height, false), path);
}

// Building the table writes no files: each case keeps a function that writes its file when a test
// calls it with a folder. The cases use different file names, so they can share one folder.
std::vector<HostileFile> MakeTable() {
    std::vector<HostileFile> table;
    AddRefused(table, "EmptyFile", [](const Path& folder) {
        WriteFileBytes(folder / "empty.bmp", {});
        return folder / "empty.bmp";
    });
    AddRefused(table, "RandomBytes", [](const Path& folder) {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        std::mt19937 random(7);
        Bytes bytes(3000);
        for (std::uint8_t& byte : bytes) {
            byte = std::uint8_t(random());
        }
        WriteFileBytes(folder / "random.jpg", bytes);
        return folder / "random.jpg";
    });
    AddRefused(table, "Directory", [](const Path& folder) {
        // The folder bears a picture's extension, so the name alone does not give it away.
        std::filesystem::create_directories(folder / "a_folder.png");
        return folder / "a_folder.png";
    });

    // The rows a cut-short BMP lacks are its top ones, and they come out black.
    AddDecoded(table, "TruncatedBmp",
               [](const Path& folder) {
                   // Rows of 40 pixels take 120 bytes, a multiple of 4, so they have no padding
                   // and the cut at 54 + 1200 bytes falls exactly between rows. Rows y 20 to 29
                   // remain: the pixels at y 25 keep their colours and those at y 5 are lost.
                   Bytes bytes = BmpBytes(40, 30, QuadrantRows(40, 30, true));
                   bytes.resize(54 + 40 * 3 * 10);  // the header and the bottom 10 rows
                   WriteFileBytes(folder / "truncated.bmp", bytes);
                   return folder / "truncated.bmp";
               },
               40, 30,
               {Pixel(10, 25, kBlue), Pixel(30, 25, kWhite), Pixel(10, 5, 0xFF000000),
                Pixel(30, 5, 0xFF000000)});
    // Marks the case added last, so it must directly follow its AddDecoded.
    MarkDamaged(table);
    // A header that claims ten times the rows its file holds: the file's 64 rows are the
    // picture's bottom ones, and the 576 above them come out black.
    AddDecoded(table, "BmpClaimingMoreRowsThanItHolds",
               [](const Path& folder) {
                   Bytes bytes = BmpBytes(64, 64, QuadrantRows(64, 64, true));
                   // Offset 22 is the height in the info header. Stored rows begin at y 640 - 64 =
                   // 576, so y 600 shows row 24 of the small picture, which is red at x 10, and y
                   // 575 is the last black row.
                   PutLittleEndian32(bytes, 22, 640);
                   WriteFileBytes(folder / "claims_more.bmp", bytes);
                   return folder / "claims_more.bmp";
               },
               64, 640,
               {Pixel(10, 600, kRed), Pixel(50, 630, kWhite), Pixel(10, 100, 0xFF000000),
                Pixel(50, 575, 0xFF000000)});
    MarkDamaged(table);
    AddRefused(table, "TruncatedPng", [](const Path& folder) {
        std::mt19937 random(3);
        // Noise hardly compresses, so pixel data makes up nearly the whole file and cutting it in
        // half is sure to lose rows.
        const Bytes noise =
            BgrRows(64, 64, false, [&](int, int) { return std::uint32_t(random() & 0xFFFFFF); });
        const Path path = SavePng(64, 64, noise, folder / "truncated.png");
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        return path;
    });
    AddRefused(table, "BmpClaiming100000x100000", [](const Path& folder) {
        // Two rows of 6 bytes make the 12 given here; offsets 18 and 22 then overwrite width and
        // height, while the data stays that of a 2 x 2 picture.
        Bytes bytes = BmpBytes(2, 2, Bytes(12, 0x80));
        PutLittleEndian32(bytes, 18, 100000);
        PutLittleEndian32(bytes, 22, 100000);
        WriteFileBytes(folder / "huge.bmp", bytes);
        return folder / "huge.bmp";
    });
    // A decompression bomb: a few bytes that claim tens of gigabytes of pixels.
    AddRefused(table, "PngClaiming100000x100000", [](const Path& folder) {
        const Path path = SaveQuadrantsPng(16, 16, folder / "bomb.png");
        Bytes bytes = ReadFileBytes(path);
        // SetPngSize also recomputes the header chunk's checksum; with a stale one, a decoder
        // could refuse the file for that and never come to judge the size.
        SetPngSize(bytes, 100000, 100000);
        WriteFileBytes(path, bytes);
        return path;
    });

    // With width 1 the middle is 1 / 2 = 0, so column 0 counts as the right half: green above,
    // white below.
    AddDecoded(table, "Png1x20000",
               [](const Path& folder) { return SaveQuadrantsPng(1, 20000, folder / "tall.png"); },
               1, 20000, {Pixel(0, 0, kGreen), Pixel(0, 19999, kWhite)});
    // Likewise the single row counts as the bottom half, giving blue and then white.
    AddDecoded(table, "Png20000x1",
               [](const Path& folder) { return SaveQuadrantsPng(20000, 1, folder / "wide.png"); },
               20000, 1, {Pixel(0, 0, kBlue), Pixel(19999, 0, kWhite)});

    AddDecoded(table, "CmykJpeg",
               [](const Path& folder) {
                   // The four 8 x 8 blocks are sampled near their centres. The last holds black
                   // stored as 128, hence the grey 0x80, and the tolerance of 2 leaves room for
                   // rounding in the colour conversion.
                   WriteFileBytes(folder / "cmyk.jpg", CmykJpegOfFourInks());
                   return folder / "cmyk.jpg";
               },
               16, 16,
               {Pixel(4, 4, kRed, 2), Pixel(12, 4, kGreen, 2), Pixel(4, 12, kBlue, 2),
                Pixel(12, 12, 0xFF808080, 2)});

    AddDecoded(
        table, "NonAsciiPathWithSpaces",
        [](const Path& folder) {
            // The u8 literal makes the path from UTF-8 whatever the system's code page is.
            return SaveQuadrantsPng(
                16, 16, folder / std::filesystem::path(u8"Bild für Straße – 写真 1.png"));
        },
        16, 16, QuadrantPixels(16, 16));
    // The extension contradicts the contents, so a decoder that trusts the name fails here.
    AddDecoded(
        table, "PngNamedBmp",
        [](const Path& folder) { return SaveQuadrantsPng(16, 16, folder / "png.bmp"); }, 16, 16,
        QuadrantPixels(16, 16));
    AddDecoded(
        table, "TopDownBmp",
        [](const Path& folder) {
            WriteFileBytes(folder / "top_down.bmp",
                           TopDownBmpBytes(8, 6, QuadrantRows(8, 6, false)));
            return folder / "top_down.bmp";
        },
        8, 6, QuadrantPixels(8, 6));
    // Stored 32 x 16; orientation 6 in the TIFF directory turns it as in a JPEG's EXIF.
    AddDecoded(
        table, "TiffExifOrientation6",
        [](const Path& folder) {
            // Orientation 6 shows the stored picture turned a quarter clockwise, so displayed (x,
            // y) is stored (y, 15 - x): (4, 8) comes from (8, 11), in the blue bottom-left
            // quadrant.
            WriteFileBytes(folder / "rotated.tif",
                           TiffBytes(32, 16, QuadrantRows(32, 16, false), 6));
            return folder / "rotated.tif";
        },
        16, 32,
        {Pixel(4, 8, kBlue), Pixel(12, 8, kRed), Pixel(4, 24, kWhite), Pixel(12, 24, kGreen)});
    // Run-length data may end before the last pixel; what it leaves out is colour 0.
    AddDecoded(
        table, "Rle8BmpEndingEarly",
        [](const Path& folder) {
            // The run covers x 0 to 3 of the first stored row, which is the bottom one, y 3.
            // Colour 0 is blue here, so a decoder that leaves the rest black is caught.
            WriteFileBytes(folder / "rle8.bmp", Rle8BmpEndingAfterFourPixels(8, 4, kBlue, kRed));
            return folder / "rle8.bmp";
        },
        8, 4, {Pixel(1, 3, kRed), Pixel(6, 3, kBlue), Pixel(1, 0, kBlue), Pixel(6, 1, kBlue)});

    AddPictureWriterCases(table);
    return table;
}

}  // namespace

ExpectedPixel Pixel(int x, int y, std::uint32_t colour, int tolerance) {
    // The top byte is ignored, so 0xFF000000 means plain black.
    return {
        x,        y, std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16),
        tolerance};
}

std::uint32_t QuadrantColour(int x, int y, int width, int height) {
    // Halves are rounded down, so an odd size gives its middle column or row to the right or
    // bottom: at width 5, x 2 is already right.
    const bool right = x >= width / 2, bottom = y >= height / 2;
    return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

std::vector<ExpectedPixel> QuadrantPixels(int width, int height, int tolerance) {
    std::vector<ExpectedPixel> pixels;
    // Samples the middle of each quadrant: 8 x 6 gives x 2 and 6, y 1 and 4. The order is top
    // left, top right, bottom left, bottom right.
    for (int y : {height / 4, height * 3 / 4}) {
        for (int x : {width / 4, width * 3 / 4}) {
            pixels.push_back(Pixel(x, y, QuadrantColour(x, y, width, height), tolerance));
        }
    }
    return pixels;
}

void AddRefused(std::vector<HostileFile>& table, std::string name, HostileWriter write) {
    // Size and pixels stay empty, as there is no picture to compare.
    table.push_back({std::move(name), std::move(write), false, 0, 0, {}});
}

void AddDecoded(std::vector<HostileFile>& table, std::string name, HostileWriter write, int width,
                int height, std::vector<ExpectedPixel> pixels) {
    table.push_back({std::move(name), std::move(write), true, width, height, std::move(pixels)});
}

void MarkDamaged(std::vector<HostileFile>& table) {
    // The table must not be empty, since back() needs an element.
    table.back().damaged = true;
}

const std::vector<HostileFile>& HostileFiles() {
    // Built at the first call and kept until the program ends, so references to its cases stay
    // valid.
    static const std::vector<HostileFile> table = MakeTable();
    return table;
}

const char* WhyTheDecoderHereCannot(const HostileFile& file) {
    // Matched by name, so renaming the case in MakeTable without changing it here would lose the
    // skip.
    if (file.name == "CmykJpeg" && RunningUnderWine()) {
        return "Wine's JPEG decoder takes a four-channel JPEG stored as plain CMYK (Adobe "
               "transform 0) for YCCK and turns its inks into other colours";
    }
    return nullptr;
}

const char* WhyDamageGoesUntoldHere(const HostileFile& file) {
#ifdef _WIN32
    if (file.name == "JpegClaimingMoreRowsThanItsScan") {
        return "the Windows build tells a JPEG's damage only from a file that lacks its end: "
               "WIC gives no word of data that ends early";
    }
#else
    (void)file;
#endif
    return nullptr;
}

std::string HostileFileName(const HostileFile& file) {
    // GoogleTest needs parameter names that are unique and made of letters, digits and
    // underscores, so new cases must keep to that.
    return file.name;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileFile.
void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.name;
}
