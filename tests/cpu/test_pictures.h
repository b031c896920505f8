// Pictures for the Sobel filter's tests: seeded random packed BGR buffers of a few kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// What the samples of a test picture look like.
enum class PictureKind {
    kUniform,     // every byte value equally likely: large gradients, often clamped
    kBlackWhite,  // only 0 and 255: the largest sums, magnitudes far above the clamp
    kFaint,       // values 100 to 107: small gradients, roots of small sums
    kRamp,        // a smooth diagonal ramp with a little noise: magnitudes near the clamp
};

// A packed BGR picture of width × height pixels, the same for the same arguments.
inline std::vector<std::uint8_t> TestPicture(int width, int height, PictureKind kind,
                                             unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int value = byte(random);
        switch (kind) {
            case PictureKind::kUniform:
                pixels[i] = static_cast<std::uint8_t>(value);
                break;
            case PictureKind::kBlackWhite:
                pixels[i] = value < 128 ? 0 : 255;
                break;
            case PictureKind::kFaint:
                pixels[i] = static_cast<std::uint8_t>(100 + value % 8);
                break;
            case PictureKind::kRamp: {
                const std::size_t pixel = i / 3;
                const std::size_t x = pixel % static_cast<std::size_t>(width);
                const std::size_t y = pixel / static_cast<std::size_t>(width);
                pixels[i] =
                    static_cast<std::uint8_t>((x * 22 + y * 21 + (i % 3) * 5 + value % 4) % 256);
                break;
            }
        }
    }
    return pixels;
}
