// The literal Sobel filter; see sobel_oracle.h.

#include "tests/cpu/sobel_oracle.h"

#include <cmath>
#include <cstddef>
#include <memory>

namespace {

// Each kernel as three triples, one per column offset -1, 0, +1, each listing the weights for
// the row offsets -1, 0, +1.
constexpr std::int32_t kFirstKernel[3][3] = {{-1, 0, 1}, {-2, 0, 2}, {-1, 0, 1}};
// In both kernels the positive weights add up to 4 and the negative ones to -4, so a sum over byte
// samples stays within -1020 to 1020 and is 0 where the neighbourhood is flat.
constexpr std::int32_t kSecondKernel[3][3] = {{1, 2, 1}, {0, 0, 0}, {-1, -2, -1}};

// The samples start uninitialised, so a caller has to write all height * width of them before
// reading any.
ChannelPlane NewPlane(std::int32_t height, std::int32_t width) {
    ChannelPlane plane;
    plane.height = height;
    plane.width = width;
    plane.samples = std::make_unique_for_overwrite<std::uint8_t[]>(
        static_cast<std::size_t>(height) * static_cast<std::size_t>(width));
    return plane;
}

}  // namespace

// Replaces output with a new plane before reading input, so the two must be different objects.
void OracleSobelChannel(std::uint8_t cartoon, const ChannelPlane& input, ChannelPlane& output) {
    const std::int32_t h = input.height;
    const std::int32_t w = input.width;
    output = NewPlane(h, w);
    for (std::int32_t r = 0; r < h; ++r) {
        for (std::int32_t c = 0; c < w; ++c) {
            const std::int32_t index = r * w + c;
            std::int32_t m = 0;
            // Edge samples lack a full 3 by 3 neighbourhood and keep m at 0: plain mode turns them
            // into 255, cartoon mode into half their value, truncated.
            if (r != 0 && r != h - 1 && c != 0 && c != w - 1) {
                std::int32_t a = 0;
                std::int32_t b = 0;
                for (std::int32_t dc = -1; dc <= 1; ++dc) {
                    for (std::int32_t dr = -1; dr <= 1; ++dr) {
                        const std::int32_t sample = input.samples[(r + dr) * w + (c + dc)];
                        a += sample * kFirstKernel[dc + 1][dr + 1];
                        b += sample * kSecondKernel[dc + 1][dr + 1];
                    }
                }
                // Each square is at most 1020 * 1020 = 1,040,400, so the integer products cannot
                // overflow.
                const double squares = static_cast<double>(a * a) + static_cast<double>(b * b);
                m = static_cast<std::int32_t>(std::sqrt(squares));
                if (m > 255) {
                    m = 255;
                }
            }
            const std::int32_t sample = input.samples[index];
            // Cartoon mode truncates the average: sample 101 with m 50 gives 75.5, stored as 75.
            output.samples[index] = static_cast<std::uint8_t>(
                cartoon != 0 ? static_cast<std::int32_t>(sample * 0.5 + m * 0.5) : 255 - m);
        }
    }
}

void OracleSobelImage(std::int32_t height, std::uint8_t cartoon, std::int32_t width,
                      std::uint8_t* pixels) {
    if (height <= 0 || width <= 0) {
        return;
    }
    const std::int32_t n = height * width;
    ChannelPlane blue = NewPlane(height, width);
    ChannelPlane green = NewPlane(height, width);
    ChannelPlane red = NewPlane(height, width);
    // Rows are packed without padding, so one running index covers the picture.
    for (std::int32_t i = 0; i < n; ++i) {
        blue.samples[i] = pixels[3 * i];
        green.samples[i] = pixels[3 * i + 1];
        red.samples[i] = pixels[3 * i + 2];
    }
    ChannelPlane blueOut;
    ChannelPlane greenOut;
    ChannelPlane redOut;
    // Filtering reads the split copies, so nothing written to pixels can feed into a later
    // neighbourhood.
    OracleSobelChannel(cartoon, blue, blueOut);
    OracleSobelChannel(cartoon, green, greenOut);
    OracleSobelChannel(cartoon, red, redOut);
    for (std::int32_t i = 0; i < n; ++i) {
        pixels[3 * i] = blueOut.samples[i];
        pixels[3 * i + 1] = greenOut.samples[i];
        pixels[3 * i + 2] = redOut.samples[i];
    }
}
