// Times GPU frames against plain textured frames in one benchmark, in alternating blocks, so
// that a change in the machine's load during the run falls on both kinds alike.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

struct FrameComparison {
    std::string name;                    // what the summary calls the comparison
    std::function<void()> useGpuFilter;  // makes the next frames the edge shader's
    std::function<void()> usePlainQuad;  // makes the next frames the plain textured quad's
    std::function<void()> drawFrame;     // one whole frame, finished when it returns
};

// Each iteration times a block of frames of each kind; the first frames of a block only warm
// up. Reports the median frame of each kind (gpu_ms, plain_ms) and their ratio.
void CompareFrames(benchmark::State& state, const FrameComparison& frames);

// Registers two comparisons, prefix + "/edges" and prefix + "/cartoon", each run by compare
// with its cartoon option.
void RegisterFrameComparisons(const std::string& prefix,
                              void (*compare)(benchmark::State&, bool cartoonEffect));

// One line per comparison run so far: its ratio and medians against the aim of at most 2.
void PrintFrameRatios(const std::string& heading);
