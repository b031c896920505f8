// Portable row kernel and border rows of the Sobel filter.

#include <cmath>

#include "cpu/sobel_rows.h"

namespace {

// Value of a sample with no edge: white, or half the sample rounded down in the cartoon image.
inline std::uint8_t BorderValue(std::uint8_t sample, bool cartoon) {
    return cartoon ? static_cast<std::uint8_t>(sample >> 1) : std::uint8_t{255};
}

}  // namespace

std::uint8_t SobelClampedRoot(std::int32_t sumOfSquares) {
    if (sumOfSquares >= kSobelClampSquares) {
        return 255;
    }
    return static_cast<std::uint8_t>(std::sqrt(static_cast<float>(sumOfSquares)));
}

void SobelBorderRow(const std::uint8_t* row, std::uint8_t* out, std::size_t length, bool cartoon) {
    for (std::size_t j = 0; j < length; ++j) {
        out[j] = BorderValue(row[j], cartoon);
    }
}

void SobelRowScalar(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                    std::uint8_t* out, std::size_t length, std::size_t step, bool cartoon) {
    for (std::size_t j = 0; j < length; ++j) {
        if (j < step || j + step >= length) {
            out[j] = BorderValue(row[j], cartoon);
            continue;
        }
        const std::size_t l = j - step;
        const std::size_t r = j + step;
        // The first kernel weighs the row above against the row below, the second the left
        // column against the right one, each as 1, 2, 1 across.
        const std::int32_t a =
            (above[l] + 2 * above[j] + above[r]) - (below[l] + 2 * below[j] + below[r]);
        const std::int32_t b =
            (below[l] + 2 * row[l] + above[l]) - (below[r] + 2 * row[r] + above[r]);
        const std::uint8_t m = SobelClampedRoot(a * a + b * b);
        out[j] = cartoon ? static_cast<std::uint8_t>((row[j] + m) >> 1)
                         : static_cast<std::uint8_t>(255 - m);
    }
}

std::size_t SobelBandSumsBytes(std::size_t length, std::size_t step, std::size_t vectorBytes) {
    // Two rows of four vectors per block: horizontal sums and differences, even and odd bytes.
    return 2 * 4 * vectorBytes * SobelBlockCount(length, step, vectorBytes);
}
