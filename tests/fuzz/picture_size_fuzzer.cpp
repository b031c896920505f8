// libFuzzer target: arbitrary bytes through the reader of the size a picture file's header
// claims, the Windows decoder's first look at every file. Besides crashes and sanitizer
// reports, a size that disagrees with its format's own reader, or a claim from a file of no
// known format, is a failure.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/picture_bytes/bmp_completion.h"
#include "platform/picture_bytes/jpeg_segments.h"
#include "platform/picture_bytes/picture_size.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool StartsWith(const std::vector<std::uint8_t>& file, const char* signature, std::size_t size) {
    return file.size() >= size && std::memcmp(file.data(), signature, size) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file(data, data + size);
    std::int64_t width = -1, height = -1;
    const bool declared = DeclaredPictureSize(file, width, height);
    if (!declared) {
        Require(width == -1 && height == -1);
        return 0;
    }
    std::int64_t ownWidth = -1, ownHeight = -1;
    if (IsJpeg(file)) {
        Require(JpegFrameSize(file, ownWidth, ownHeight));
    } else if (IsBmp(file)) {
        Require(BmpSize(file, ownWidth, ownHeight));
    } else {
        // PNG's and GIF's sizes are plain fields: four bytes each, and two.
        Require(StartsWith(file, "\x89PNG\r\n\x1a\n", 8) || StartsWith(file, "GIF8", 4));
        const std::int64_t largest = file[0] == 'G' ? 0xFFFF : 0xFFFFFFFF;
        Require(width >= 0 && width <= largest && height >= 0 && height <= largest);
        return 0;
    }
    Require(ownWidth == width && ownHeight == height);
    return 0;
}
