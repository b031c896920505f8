// The pictures and filter settings that the CPU filter's benchmarks time, shared by the
// Google Benchmark suite and the plain timing program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cpu/sobel_detail.h"

// Bytes of a packed BGR picture.
using Bytes = std::vector<std::uint8_t>;

// One picture size and the name it has in the benchmarks' names.
struct PictureSize {
    int width;
    int height;
    std::string name;
};

// The sizes timed: the built-in picture's and a photograph's.
inline const PictureSize kSizes[] = {{800, 600, "800x600"}, {6000, 4000, "6000x4000"}};

// The contents timed, as MakePicture names them.
inline const char* const kContents[] = {"random", "smooth"};

// A packed BGR picture: uniform random bytes ("random"), or smooth waves like a photograph's
// sky ("smooth"); the same bytes on every run.
Bytes MakePicture(const PictureSize& size, const std::string& content);

// The picture MakePicture makes, made once per size and content and kept.
const Bytes& Picture(const PictureSize& size, const std::string& content);

// The production filter's default options on the given number of threads (0: all cores),
// or with the SSE2 kernel when baseline is set.
SobelRunOptions ProductionOptions(unsigned threads, bool baseline);

// One way the production filter is timed, and the start of its name.
struct ProductionRun {
    const char* name;
    unsigned threads;  // 0: all cores
    bool baseline;     // the SSE2 kernel instead of the fastest
};

// The production filter on one thread and on all cores, and the SSE2 baseline on one thread.
inline constexpr ProductionRun kProductionRuns[] = {
    {"production", 1, false}, {"production", 0, false}, {"production-baseline", 1, true}};
