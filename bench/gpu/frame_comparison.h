// Times GPU frames against plain textured frames in one benchmark, in alternating blocks, so
// that a change in the machine's load during the run falls on both kinds alike.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

struct FrameComparison {
    std::function<void()> useGpuFilter;  // makes the next frames the edge shader's
    std::function<void()> usePlainQuad;  // makes the next frames the plain textured quad's
    std::function<void()> drawFrame;     // one whole frame, finished when it returns
};

// The frames of one comparison, for the edge shader with the cartoon option or without.
using FrameComparisonMaker = FrameComparison (*)(bool cartoonEffect);

// Registers two comparisons, prefix + "/edges" and prefix + "/cartoon". Each iteration times a
// block of frames of each kind; the first frames of a block only warm up. Each reports the
// median frame of each kind (gpu_ms, plain_ms) and their ratio, or an error when the GL
// reports one.
void RegisterFrameComparisons(const std::string& prefix, FrameComparisonMaker makeFrames);

// One line per comparison run so far: its ratio and medians against the aim of at most 2.
void PrintFrameRatios(const std::string& heading);
