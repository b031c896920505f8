/*
 * Makes reproducible test pictures on demand and turns a thread count and kernel choice into
 * filter options. Picture looks in its cache first and calls MakePicture only on a miss.
 * ProductionOptions is independent of both and only overrides the filter's defaults.
 */
#include "bench/sobel_cases.h"

#include <cmath>
#include <cstddef>
#include <map>

Bytes MakePicture(const PictureSize& size, const std::string& content) {
    Bytes pixels(static_cast<std::size_t>(size.width) * size.height * 3);
    std::uint32_t state = 12345;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                std::uint8_t value;
                if (content == "random") {
                    // Unsigned arithmetic wraps modulo 2^32; the top byte is used because the low
                    // bits of such a generator repeat quickly.
                    state = state * 1664525u + 1013904223u;
                    value = static_cast<std::uint8_t>(state >> 24);
                } else {
                    // Stays between 7.5 and 247.5, so the cast cannot overflow.
                    value = static_cast<std::uint8_t>(127.5 + 120.0 * std::sin(x / (37.0 + 5 * c)) *
                                                                  std::cos(y / 53.0));
                }
                pixels[(static_cast<std::size_t>(y) * size.width + x) * 3 + c] = value;
            }
        }
    }
    return pixels;
}

// The reference stays valid as the cache grows, since map nodes do not move.
const Bytes& Picture(const PictureSize& size, const std::string& content) {
    static std::map<std::string, Bytes> pictures;
    const std::string key = size.name + "/" + content;
    auto found = pictures.find(key);
    if (found == pictures.end()) {
        found = pictures.emplace(key, MakePicture(size, content)).first;
    }
    return found->second;
}

SobelRunOptions ProductionOptions(unsigned threads, bool baseline) {
    SobelRunOptions options = DefaultSobelRunOptions();
    // Zero keeps the default, all hardware threads.
    if (threads != 0) {
        options.maxThreads = threads;
    }
    if (baseline) {
        options.path = SobelKernelPath::kSse2;
    }
    return options;
}
