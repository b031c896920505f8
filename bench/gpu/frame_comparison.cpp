/*
 * Measures how much longer a frame takes with the GPU filter than with a plain quad.
 * RegisterFrameComparisons sets up two benchmarks whose runs go through CompareFrames: it selects
 * the GPU filter, times a block, selects the plain quad and times another. The medians go into the
 * list behind Results(), which PrintFrameRatios reads, so printing comes after the benchmarks have
 * run.
 */
#include "bench/gpu/frame_comparison.h"

#include "platform/gl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 5;
constexpr int kTimedFrames = 20;

struct Result {
    std::string name;
    double gpuMs, plainMs;
};

std::vector<Result>& Results() {
    static std::vector<Result> results;
    return results;
}

double FrameMs(const std::function<void()>& drawFrame) {
    // The time is that of the whole frame only if drawFrame waits for the GPU to finish.
    const auto start = std::chrono::steady_clock::now();
    drawFrame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void TimeBlock(const FrameComparison& frames, std::vector<double>& frameMs) {
    // These frames go untimed, so the cost of switching the filter stays out of the samples.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frames.drawFrame();
    }
    for (int i = 0; i < kTimedFrames; ++i) {
        frameMs.push_back(FrameMs(frames.drawFrame));
    }
}

double Median(std::vector<double> values) {
    // nth_element reorders the values, hence the copy. Of 20 values it takes index 10, the upper
    // of the middle two; an empty list must not come here.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void CompareFrames(benchmark::State& state, const std::string& name,
                   const FrameComparison& frames) {
    std::vector<double> gpuMs, plainMs;
    // Three iterations leave 60 timed frames of each kind, and the median is taken over all of
    // them.
    for (auto _ : state) {
        frames.useGpuFilter();
        TimeBlock(frames, gpuMs);
        frames.usePlainQuad();
        TimeBlock(frames, plainMs);
    }
    if (glGetError() != GL_NO_ERROR) {
        state.SkipWithError("OpenGL error while drawing");
        return;
    }
    if (gpuMs.empty()) {
        return;
    }
    const Result result{name, Median(gpuMs), Median(plainMs)};
    state.counters["gpu_ms"] = result.gpuMs;
    state.counters["plain_ms"] = result.plainMs;
    state.counters["ratio"] = result.gpuMs / result.plainMs;
    // The benchmark library runs a benchmark more than once to settle its iteration count;
    // the last run stands.
    std::vector<Result>& results = Results();
    const auto previous = std::find_if(results.begin(), results.end(),
                                       [&](const Result& r) { return r.name == result.name; });
    if (previous != results.end()) {
        *previous = result;
    } else {
        results.push_back(result);
    }
}

}  // namespace

void RegisterFrameComparisons(const std::string& prefix, FrameComparisonMaker makeFrames) {
    for (const std::string name : {"edges", "cartoon"}) {
        const bool cartoonEffect = name == "cartoon";
        // The lambda runs after this function has returned, so it holds copies; makeFrames is
        // called anew for each run.
        benchmark::RegisterBenchmark((prefix + "/" + name).c_str(),
                                     [name, cartoonEffect, makeFrames](benchmark::State& state) {
                                         CompareFrames(state, name, makeFrames(cartoonEffect));
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3.0);
    }
}

void PrintFrameRatios(const std::string& heading) {
    std::printf("%s\n", heading.c_str());
    for (const Result& result : Results()) {
        std::printf(
            "  %s: GPU frame / plain quad %.2f (median %.3f ms / %.3f ms; aim: at most 2)\n",
            result.name.c_str(), result.gpuMs / result.plainMs, result.gpuMs, result.plainMs);
    }
}
