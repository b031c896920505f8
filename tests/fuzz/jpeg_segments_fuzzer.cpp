// libFuzzer target: arbitrary bytes through the JPEG segment readers, as the Windows decoder
// calls them on every file that starts as a JPEG. Besides crashes and sanitizer reports, a
// size that disagrees with the declared one, an orientation outside 1 to 8, a profile larger
// than the file, or an end added anywhere but at the end are failures.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/picture_bytes/jpeg_segments.h"
#include "platform/picture_bytes/picture_size.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    std::int64_t width = -1, height = -1;
    const bool framed = JpegFrameSize(file, width, height);
    if (framed) {
        // Two bytes each in the frame header.
        Require(width >= 0 && width <= 0xFFFF && height >= 0 && height <= 0xFFFF);
    } else {
        Require(width == -1 && height == -1);
    }
    if (IsJpeg(file)) {
        std::int64_t declaredWidth = -1, declaredHeight = -1;
        Require(DeclaredPictureSize(file, declaredWidth, declaredHeight) == framed);
        Require(!framed || (declaredWidth == width && declaredHeight == height));
    }

    const int orientation = JpegExifOrientation(file);
    Require(orientation >= 1 && orientation <= 8);

    // The parts are segments' payloads, each without its 14-byte ICC header.
    Require(JpegIccProfile(file).size() <= size);

    std::vector<std::uint8_t> ended = file;
    EndCutShortJpeg(ended);
    Require(ended.size() >= 2 && ended.size() - size <= 2);
    Require(std::vector<std::uint8_t>(ended.begin(), ended.begin() + std::ptrdiff_t(size)) == file);
    Require(ended[ended.size() - 2] == 0xFF && ended.back() == 0xD9);
    return 0;
}
