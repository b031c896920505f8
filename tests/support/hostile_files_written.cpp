// The hostile files the picture writers make: JPEG files, with colour profiles and EXIF turns,
// and PNG files of 16-bit, grey, palette and transparent pixels.
#include "tests/imaging/file_bytes.h"
#include "tests/support/hostile_files_bytes.h"
#include "tests/support/hostile_files_parts.h"
#include "tests/support/picture_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Path = std::filesystem::path;

ArgbPicture Quadrants(int width, int height) {
    ArgbPicture image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.Set(x, y, QuadrantColour(x, y, width, height));
        }
    }
    return image;
}

Path Save(const ArgbPicture& image, const Path& path, const char* format, int quality = -1,
          StoredAs storedAs = StoredAs::kRgb8, EmbeddedProfile profile = EmbeddedProfile::kNone) {
    PictureFileOptions options;
    options.storedAs = storedAs;
    options.quality = quality;
    options.profile = profile;
    WritePictureFile(image, path, format, options);
    return path;
}

// A JPEG of grey 128 under a linear profile.
Path SaveLinearGrey(int width, int height, const Path& path) {
    return Save(ArgbPicture(width, height, 0xFF808080), path, "jpg", 100, StoredAs::kRgb8,
                EmbeddedProfile::kLinearSrgb);
}

}  // namespace

void AddPictureWriterCases(std::vector<HostileFile>& table) {
    // Half the scan is there: the top rows of blocks show, the rest is the decoder's grey.
    AddDecoded(table, "TruncatedJpeg",
               [](const Path& folder) {
                   const Path path = Save(Quadrants(64, 64), folder / "truncated.jpg", "jpg", 95);
                   Bytes bytes = ReadFileBytes(path);
                   const std::size_t scan = JpegScanStart(bytes);
                   bytes.resize(scan + (bytes.size() - scan) / 2);
                   WriteFileBytes(path, bytes);
                   return path;
               },
               64, 64, {Pixel(8, 4, kRed, 24), Pixel(56, 4, kGreen, 24)});
    MarkDamaged(table);
    // A frame header that claims four times the rows of its scan, which ends where it should:
    // the rows below the scan's are grey.
    AddDecoded(table, "JpegClaimingMoreRowsThanItsScan",
               [](const Path& folder) {
                   const Path path = Save(Quadrants(64, 64), folder / "claims_more.jpg", "jpg", 95);
                   Bytes bytes = ReadFileBytes(path);
                   SetJpegSize(bytes, 64, 256);
                   WriteFileBytes(path, bytes);
                   return path;
               },
               64, 256,
               {Pixel(8, 4, kRed, 24), Pixel(56, 4, kGreen, 24), Pixel(32, 200, 0xFF808080, 2)});
    MarkDamaged(table);
    // Cut short and turned a quarter by its EXIF orientation, which takes it past the batch
    // tool's own JPEG decoder: stored 32 x 64 with its top half there, it shows 64 x 32 with
    // the stored top rows on the right and the decoder's grey on the left.
    AddDecoded(
        table, "TruncatedJpegTurnedByExif",
        [](const Path& folder) {
            const Path path = Save(Quadrants(32, 64), folder / "truncated_turned.jpg", "jpg", 95);
            Bytes bytes = ReadFileBytes(path);
            const std::size_t scan = JpegScanStart(bytes);
            bytes.resize(scan + (bytes.size() - scan) / 2);
            InsertExifOrientation(bytes, 6);
            WriteFileBytes(path, bytes);
            return path;
        },
        64, 32, {Pixel(56, 8, kRed, 24), Pixel(56, 24, kGreen, 24), Pixel(8, 16, 0xFF808080, 24)});
    MarkDamaged(table);

    // Found by the fuzzer: Qt's JPEG reader, failing on the header, reports a format from
    // memory it never wrote.
    AddRefused(table, "JpegWithBrokenFrameMarker", [](const Path& folder) {
        const Path path = Save(Quadrants(16, 16), folder / "broken_marker.jpg", "jpg");
        Bytes bytes = ReadFileBytes(path);
        BreakJpegMarker(bytes, 0xC0);
        WriteFileBytes(path, bytes);
        return path;
    });
    // A decompression bomb: a few bytes that claim gigabytes of pixels.
    AddRefused(table, "JpegClaiming60000x60000", [](const Path& folder) {
        const Path path = Save(Quadrants(16, 16), folder / "bomb.jpg", "jpg");
        Bytes bytes = ReadFileBytes(path);
        SetJpegSize(bytes, 60000, 60000);
        WriteFileBytes(path, bytes);
        return path;
    });

    // 16 bits per sample, each the 8-bit value repeated, so the 8-bit result is exact.
    AddDecoded(
        table, "Png16BitsPerSample",
        [](const Path& folder) {
            return Save(Quadrants(16, 16), folder / "deep.png", "png", -1, StoredAs::kRgb16);
        },
        16, 16, QuadrantPixels(16, 16));
    AddDecoded(table, "PngGreyscale",
               [](const Path& folder) {
                   ArgbPicture grey(16, 16);
                   for (int y = 0; y < 16; ++y) {
                       for (int x = 0; x < 16; ++x) {
                           grey.Set(x, y, y < 8 ? 0xFF404040 : 0xFFC0C0C0);
                       }
                   }
                   return Save(grey, folder / "grey.png", "png", -1, StoredAs::kGrey8);
               },
               16, 16, {Pixel(3, 3, 0xFF404040), Pixel(12, 12, 0xFFC0C0C0)});
    AddDecoded(
        table, "PngPalette",
        [](const Path& folder) {
            // The palette: red, green, blue and white, in the order the pixels bring them.
            return Save(Quadrants(16, 16), folder / "palette.png", "png", -1, StoredAs::kPalette8);
        },
        16, 16, QuadrantPixels(16, 16));
    // Opaque red and blue on the left; on the right nothing, and black at half opacity.
    AddDecoded(table, "PngRgba",
               [](const Path& folder) {
                   ArgbPicture rgba(16, 16);
                   for (int y = 0; y < 16; ++y) {
                       for (int x = 0; x < 16; ++x) {
                           const std::uint32_t right = y < 8 ? 0x0000FF00 : 0x80000000;
                           rgba.Set(x, y, x < 8 ? (y < 8 ? kRed : kBlue) : right);
                       }
                   }
                   return Save(rgba, folder / "rgba.png", "png", -1, StoredAs::kArgb8);
               },
               16, 16,
               {Pixel(3, 3, kRed), Pixel(3, 12, kBlue), Pixel(12, 3, kWhite),
                Pixel(12, 12, 0xFF7F7F7F, 1)});

    // Grey 128 under a linear profile is the sRGB grey 188.
    AddDecoded(
        table, "JpegWithIccProfile",
        [](const Path& folder) { return SaveLinearGrey(16, 16, folder / "linear_profile.jpg"); },
        16, 16, {Pixel(8, 8, 0xFFBCBCBC, 3)});
    // Turned a quarter and under a linear profile: both apply.
    AddDecoded(table, "JpegWithIccProfileAndExifOrientation6",
               [](const Path& folder) {
                   const Path path = SaveLinearGrey(32, 16, folder / "rotated_profile.jpg");
                   Bytes bytes = ReadFileBytes(path);
                   InsertExifOrientation(bytes, 6);
                   WriteFileBytes(path, bytes);
                   return path;
               },
               16, 32, {Pixel(8, 8, 0xFFBCBCBC, 3), Pixel(8, 24, 0xFFBCBCBC, 3)});
    // Stored 32 x 16; orientation 6 turns it a quarter clockwise to show 16 x 32.
    AddDecoded(table, "JpegExifOrientation6",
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
}
