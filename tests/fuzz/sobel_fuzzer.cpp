// libFuzzer target: SobelImage, and the filter under each kernel and thread count, over
// arbitrary sizes and bytes, against the literal filter. The buffer is exactly as large as
// the picture, so the sanitizers see any access beyond it; sizes of 0 and below must leave the
// buffer as it was.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cpu/sobel_detail.h"
#include "cpu/sobel_filter.h"
#include "tests/cpu/sobel_oracle.h"

namespace {

// Pictures are capped at this many pixels, so that each input takes well under a millisecond
// against the literal filter.
constexpr int kMaxPixels = 4096;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return -1;
    }
    // Heights and widths from -2 to 253: both signs of the border cases and every row layout.
    const int height = int(data[0]) - 2;
    int width = int(data[1]) - 2;
    if (height > 0 && width > kMaxPixels / height) {
        width = kMaxPixels / height;
    }
    const std::uint8_t cartoon = data[2];
    SobelRunOptions options;
    options.path = static_cast<SobelKernelPath>(data[3] % 3);
    options.maxThreads = 1 + (data[3] >> 2) % 4;
    options.minBytesPerThread = 1;
    const std::uint8_t* bytes = data + 4;
    const std::size_t count = size - 4;

    const std::size_t samples =
        height > 0 && width > 0 ? std::size_t(height) * std::size_t(width) * 3 : 7;
    std::vector<std::uint8_t> picture(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        picture[i] = count == 0 ? 0 : bytes[i % count];
    }

    std::vector<std::uint8_t> filtered = picture;
    SobelImage(height, cartoon, width, filtered.data());
    std::vector<std::uint8_t> withOptions = picture;
    SobelImageWith(options, height, cartoon, width, withOptions.data());
    if (height <= 0 || width <= 0) {
        Require(filtered == picture && withOptions == picture);
        return 0;
    }
    std::vector<std::uint8_t> expected = picture;
    OracleSobelImage(height, cartoon, width, expected.data());
    Require(filtered == expected);
    Require(withOptions == expected);
    return 0;
}
