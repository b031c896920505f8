// Exact integer helpers shared by the asset generators: colours, blending, square roots and
// little-endian output. No floating point, so every machine writes the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A colour with 8-bit channels held in ints so sums of samples cannot overflow.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Weight clamped to the blending range 0..256.
inline int ClampWeight(int64_t weight) {
    return weight < 0 ? 0 : weight > 256 ? 256 : static_cast<int>(weight);
}

// Colour a moved towards b by weight / 256 (0 gives a, 256 gives b), rounded to nearest.
inline Rgb Mix(Rgb a, Rgb b, int64_t weight) {
    const int w = ClampWeight(weight);
    return {(a.r * (256 - w) + b.r * w + 128) >> 8, (a.g * (256 - w) + b.g * w + 128) >> 8,
            (a.b * (256 - w) + b.b * w + 128) >> 8};
}

// Largest integer whose square does not exceed value; 0 for value <= 0.
inline int64_t IntSqrt(int64_t value) {
    if (value <= 0) {
        return 0;
    }
    int64_t root = 0;
    int64_t bit = int64_t{1} << 62;
    while (bit > value) {
        bit >>= 2;
    }
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

// Appends the low 16 bits of value, least significant byte first.
inline void PutLe16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Appends value as four bytes, least significant first.
inline void PutLe32(std::vector<uint8_t>& out, uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// Writes bytes to path, replacing the file; false (with a message on stderr) on any failure.
inline bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot open %s for writing\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
