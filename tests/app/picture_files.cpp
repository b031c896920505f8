/*
 * Turns test pictures into files and files back into test pictures. Saving goes by the file's
 * extension to the BMP writer, the PNG encoder or WriteOtherFormat, and a failed write is reported
 * as a test failure. Each path converts between the packed, bottom-first rows of TestPicture and
 * the row layout that its codec takes or gives.
 */
#include "tests/app/picture_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "imaging/bmp_writer.h"
#include "platform/image_codec.h"
#include "tests/imaging/file_bytes.h"

namespace {

// The packed rows laid out as the BMP writer takes them: each padded to 4 bytes.
std::vector<std::uint8_t> AlignedRows(const TestPicture& picture) {
    // Rounds up to a multiple of 4: a width of 5 gives 15 packed bytes and (15 + 3) / 4 * 4 = 16
    // aligned.
    const std::size_t packed = std::size_t(picture.width) * 3, aligned = (packed + 3) / 4 * 4;
    std::vector<std::uint8_t> rows(aligned * picture.height);
    for (int row = 0; row < picture.height; ++row) {
        std::copy_n(picture.pixels.begin() + std::ptrdiff_t(row * packed), packed,
                    rows.begin() + std::ptrdiff_t(row * aligned));
    }
    return rows;
}

bool WritePng(const TestPicture& picture, const std::filesystem::path& path) {
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(picture.width) * 3;
    // The buffer is stored bottom row first, so the top row is its last.
    const std::uint8_t* topRow = picture.pixels.data() + (picture.height - 1) * rowBytes;
    std::vector<std::uint8_t> png;
    std::string reason;
    // The negative stride makes the encoder step back through the buffer, from the top row to the
    // bottom one.
    return EncodePng(picture.width, picture.height, topRow, -rowBytes, png, reason) &&
           WriteFileBytes(path, png);
}

}  // namespace

void SavePicture(const TestPicture& picture, const std::filesystem::path& path) {
    // Includes the dot and is compared with case, so ".PNG" would go to WriteOtherFormat.
    const std::string extension = path.extension().string();
    bool written = false;
    if (extension == ".bmp") {
        // The temporary rows live until the end of this statement, so the pointer is valid for the
        // whole call.
        written = WriteBmpFile(path, picture.width, picture.height, AlignedRows(picture).data());
    } else if (extension == ".png") {
        written = WritePng(picture, path);
    } else {
        written = WriteOtherFormat(picture, path);
    }
    EXPECT_TRUE(written) << "could not write " << path;
}

TestPicture DecodePicture(const std::filesystem::path& path) {
    std::string reason;
    const std::unique_ptr<DecodedBitmap> bitmap = DecodeImageFile(path, reason);
    if (!bitmap) {
        return {};
    }
    TestPicture picture{bitmap->Width(), bitmap->Height(), {}};
    const std::size_t rowBytes = std::size_t(picture.width) * 3;
    picture.pixels.resize(rowBytes * picture.height);
    for (int row = 0; row < picture.height; ++row) {
        // Row 0 of the buffer is the picture's bottom row.
        const std::uint8_t* source =
            bitmap->Scan0() + (picture.height - 1 - row) * bitmap->Stride();
        // Only the pixel bytes are copied; padding that the stride adds is left behind.
        std::memcpy(&picture.pixels[row * rowBytes], source, rowBytes);
    }
    return picture;
}
