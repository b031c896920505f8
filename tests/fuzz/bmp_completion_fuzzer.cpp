// libFuzzer target: arbitrary bytes through BMP completion, as the Windows decoder makes a BMP
// file whole once its header's size is found within the decoder's limit. Besides crashes and
// sanitizer reports, a completed file that lost its size, that lacks rows its header claims,
// or that a second completion would change, is a failure.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/picture_bytes/bmp_completion.h"
#include "platform/picture_bytes/picture_size.h"

namespace {

// Claims above this many pixels are left out: completion pads up to the decoder's limit
// (1024 MB at 4 bytes a pixel), which finding faults does not need.
constexpr std::int64_t kMaxFuzzPixels = std::int64_t{1} << 18;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    std::int64_t width = 0, height = 0;
    if (!IsBmp(file)) {
        Require(!BmpSize(file, width, height));
        CompleteBmp(file);
        Require(file == std::vector<std::uint8_t>(data, data + size));
        return 0;
    }
    Require(BmpSize(file, width, height) && height >= 0);
    std::int64_t declaredWidth = 0, declaredHeight = 0;
    Require(DeclaredPictureSize(file, declaredWidth, declaredHeight));
    Require(declaredWidth == width && declaredHeight == height);
    if (width <= 0 || height <= 0 || width > kMaxFuzzPixels / height) {
        return -1;  // refused by the decoder's limit before completion
    }

    // Where the pixel data starts as Qt's reader reads it: at the offset, or after the palette.
    const std::uint32_t claimedBits = file[28] | file[29] << 8;
    const std::uint32_t colours = Read32(file, 46);
    const std::uint64_t paletteEnd =
        14 + std::uint64_t{Read32(file, 14)} +
        (claimedBits <= 8 ? 4 * std::uint64_t{colours != 0 ? colours : 1u << claimedBits} : 0);
    const std::uint64_t dataStart = std::max<std::uint64_t>(Read32(file, 10), paletteEnd);
    const std::uint32_t claimedCompression = Read32(file, 30);

    CompleteBmp(file);
    if (dataStart >= size) {
        // No byte of pixel data: left for the decoder to refuse.
        Require(file == std::vector<std::uint8_t>(data, data + size));
        return 0;
    }
    std::int64_t completedWidth = 0, completedHeight = 0;
    Require(IsBmp(file) && BmpSize(file, completedWidth, completedHeight));
    Require(completedWidth == width && completedHeight == height);
    const std::uint32_t bitCount = file[28] | file[29] << 8;
    const std::uint32_t compression = Read32(file, 30);
    const bool knownDepth = bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 ||
                            bitCount == 16 || bitCount == 24 || bitCount == 32;
    // Run-length files become plain ones with an offset of their own.
    if ((claimedCompression == 0 || claimedCompression == 3) && knownDepth) {
        Require(Read32(file, 10) == dataStart);
    }
    if ((compression == 0 || compression == 3) && knownDepth) {
        const std::uint64_t rowBytes = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
        Require(file.size() >= Read32(file, 10) + rowBytes * std::uint64_t(height));
    }
    std::vector<std::uint8_t> again = file;
    CompleteBmp(again);
    Require(again == file);
    return 0;
}
