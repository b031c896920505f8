// Picture files in the formats beyond BMP and PNG that the tests' picture writer has on
// Windows: JPEG, through WIC's encoder.
#include <string>

#include "tests/app/picture_files.h"
#include "tests/support/picture_writer.h"

bool WriteOtherFormat(const TestPicture& picture, const std::filesystem::path& path) {
    if (path.extension() != ".jpg") {
        return false;
    }
    ArgbPicture argb(picture.width, picture.height);
    const std::size_t rowBytes = std::size_t(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y) {
        // Buffer row 0 is the picture's bottom row.
        const std::uint8_t* bgr = &picture.pixels[std::size_t(picture.height - 1 - y) * rowBytes];
        for (int x = 0; x < picture.width; ++x, bgr += 3) {
            argb.Set(
                x, y,
                0xFF000000u | std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0]);
        }
    }
    PictureFileOptions options;
    options.quality = 100;
    return WritePictureFile(argb, path, "jpg", options);
}
