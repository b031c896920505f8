// Speed of the CPU Sobel filter: the literal algorithm, the production filter on one thread
// and on all cores, OpenCV's nearest pipeline when it is installed, and one memcpy of the
// large buffer as the yardstick of memory speed. Ends with the ratios we aim for.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/sobel_cases.h"
#include "cpu/sobel_detail.h"
#include "tests/cpu/sobel_oracle.h"
#ifdef CONTOURA_HAVE_OPENCV
#include "bench/opencv_peer.h"
#endif

namespace {

// Times filter on a fresh copy of the picture per iteration and shows the most memory one
// call had allocated at once beyond what was allocated before it. One untimed call first
// touches every page of the buffers a filter keeps between calls.
template <class Filter>
void TimeFilter(benchmark::State& state, const Bytes& picture, Filter filter) {
    Bytes pixels = picture;
    // The filter works in place, so pixels holds a filtered picture after this call; the loop
    // restores it before timing.
    filter(pixels.data());
    std::size_t before = 0;
    std::size_t peakExtra = 0;
    bool first = true;
    for (auto _ : state) {
        // Only the filter call is meant to be timed, so restoring the pixels and reading the
        // allocation counters happen while the clock is stopped.
        state.PauseTiming();
        // A call's peak is read at the start of the next iteration, so the first has nothing to
        // read and the last call's peak is picked up after the loop.
        if (!first) {
            peakExtra = std::max(peakExtra, PeakAllocatedBytes() - before);
        }
        first = false;
        std::memcpy(pixels.data(), picture.data(), picture.size());
        before = AllocatedBytes();
        ResetAllocationPeak();
        state.ResumeTiming();
        filter(pixels.data());
        // Makes the compiler treat memory as observed here, so the filter's writes count as
        // needed.
        benchmark::ClobberMemory();
    }
    peakExtra = std::max(peakExtra, PeakAllocatedBytes() - before);
    // Decimal megabytes of packed BGR: 800 × 600 × 3 = 1,440,000 bytes shows as 1.44.
    state.counters["buffer_MB"] = static_cast<double>(picture.size()) / 1e6;
    state.counters["peak_extra_MB"] = static_cast<double>(peakExtra) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * picture.size()));
}

// Reduces the times of a benchmark's repetitions to the smallest. It dereferences min_element's
// result, so times must not be empty. It is registered under the name "min", which RatioReporter
// matches to tell this aggregate from the others.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

// Registers each case under a name such as "production/800x600/random/1-thread". PrintRatios
// rebuilds these names to find the times, so a change to the pattern must be made in both places,
// or the ratio lines silently disappear.
void RegisterFilters() {
    for (const PictureSize& size : kSizes) {
        for (const char* content : kContents) {
            const std::string suffix = "/" + size.name + "/" + content;
            benchmark::RegisterBenchmark(
                ("oracle" + suffix + "/1-thread").c_str(),
                [size, content](benchmark::State& state) {
                    // The outer lambda runs long after this loop has ended, so it captures by
                    // value; the inner one may use references because TimeFilter calls it before
                    // returning. The picture is made when the case runs, before the timed loop, so
                    // cases that are not selected cost nothing here.
                    TimeFilter(state, Picture(size, content), [&](std::uint8_t* p) {
                        OracleSobelImage(size.height, 0, size.width, p);
                    });
                })
                ->ComputeStatistics("min", Fastest)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            for (const ProductionRun& run : kProductionRuns) {
                const std::string name = std::string(run.name) + suffix +
                                         (run.threads == 1 ? "/1-thread" : "/all-cores");
                const SobelRunOptions options = ProductionOptions(run.threads, run.baseline);
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [size, content, options](benchmark::State& state) {
                        TimeFilter(state, Picture(size, content), [&](std::uint8_t* p) {
                            // The 0 between height and width is the cartoon flag: the plain filter
                            // is timed.
                            SobelImageWith(options, size.height, 0, size.width, p);
                        });
                    })
                    ->ComputeStatistics("min", Fastest)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
#ifdef CONTOURA_HAVE_OPENCV
            for (int threads : {1, 0}) {
                const std::string name =
                    "opencv" + suffix + (threads == 1 ? "/1-thread" : "/all-cores");
                benchmark::RegisterBenchmark(name.c_str(),
                                             [size, content, threads](benchmark::State& state) {
                                                 // OpenCV's thread count is a process-wide setting,
                                                 // so it is set when the case runs, not when it is
                                                 // registered, and put back to the default
                                                 // afterwards.
                                                 OpenCvSobelPeer::SetThreads(threads);
                                                 // Built before TimeFilter notes its allocation
                                                 // level, so the matrices made here are not part of
                                                 // peak_extra_MB.
                                                 OpenCvSobelPeer peer(size.width, size.height);
                                                 TimeFilter(
                                                     state, Picture(size, content),
                                                     [&](std::uint8_t* p) { peer.Filter(p); });
                                                 OpenCvSobelPeer::SetThreads(0);
                                             })
                    ->ComputeStatistics("min", Fastest)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
#endif
        }
    }
    // Must stay the 6000x4000 entry: PrintRatios looks for "memcpy/6000x4000" literally.
    const PictureSize& large = kSizes[1];
    benchmark::RegisterBenchmark(
        ("memcpy/" + large.name).c_str(),
        [large](benchmark::State& state) {
            const Bytes& source = Picture(large, "random");
            // Filling the target writes to its pages, which keeps first-touch page faults out of
            // the timed copies.
            Bytes target(source.size(), 1);
            for (auto _ : state) {
                std::memcpy(target.data(), source.data(), source.size());
                benchmark::ClobberMemory();
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
        })
        ->ComputeStatistics("min", Fastest)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// The console table, plus the times it saw, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The fastest repetition: the others ran while something else held the machine.
        for (const Run& run : runs) {
            // Other aggregates must not get in: a standard deviation is usually far smaller than
            // any call's time and would win as the minimum. The "min" aggregate may stay, since it
            // equals the fastest repetition.
            if (run.error_occurred ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min")) {
                continue;
            }
            // The bare registered name, without suffixes such as "/real_time" that the library
            // adds to the full one, so that PrintRatios finds it.
            const std::string& name = run.run_name.function_name;
            const auto known = m_milliseconds.find(name);
            // Time per iteration in the benchmark's own unit; these are milliseconds only because
            // every registration asks for them.
            const double time = run.GetAdjustedRealTime();
            if (known == m_milliseconds.end() || time < known->second) {
                m_milliseconds[name] = time;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf(
            "\nRatios of the fastest repetitions (real time of one call; the oracle is\n"
            "the literal algorithm built at -O2):\n");
        for (const PictureSize& size : kSizes) {
            for (const char* content : kContents) {
                const std::string suffix = "/" + size.name + "/" + content;
                // The slower side goes on top, so the ratio is a speed-up: 50 ms over 2 ms gives
                // 25.00, which just meets the target.
                Ratio("oracle" + suffix + "/1-thread", "production" + suffix + "/1-thread",
                      ">=", 25.0);
#ifdef CONTOURA_HAVE_OPENCV
                Ratio("opencv" + suffix + "/1-thread", "production" + suffix + "/1-thread",
                      ">=", 4.0);
                Ratio("opencv" + suffix + "/all-cores", "production" + suffix + "/all-cores", "",
                      0.0);
#endif
                Ratio("production-baseline" + suffix + "/1-thread",
                      "production" + suffix + "/1-thread", "", 0.0);
            }
        }
        // Here the filter is on top and smaller is better: at most twice the time of one memcpy of
        // a picture of that size.
        Ratio("production/6000x4000/random/all-cores", "memcpy/6000x4000", "<=", 2.0);
        Ratio("production/6000x4000/smooth/all-cores", "memcpy/6000x4000", "<=", 2.0);
#ifndef CONTOURA_HAVE_OPENCV
        std::printf("  OpenCV peer skipped: OpenCV was not found when the benchmark was built.\n");
#endif
    }

private:
    // Prints numerator / denominator and, with a target, whether it is met.
    void Ratio(const std::string& numerator, const std::string& denominator,
               const std::string& comparison, double target) const {
        const auto top = m_milliseconds.find(numerator);
        const auto bottom = m_milliseconds.find(denominator);
        // A case that was not selected or failed has no time, and its line is left out.
        if (top == m_milliseconds.end() || bottom == m_milliseconds.end()) {
            return;
        }
        const double ratio = top->second / bottom->second;
        std::printf("  %-44s / %-40s %8.2f", numerator.c_str(), denominator.c_str(), ratio);
        if (!comparison.empty()) {
            // Any comparison other than ">=" counts as "<=". The unrounded ratio is tested, so
            // 24.996 prints as 25.00 and still misses a target of 25.
            const bool met = comparison == ">=" ? ratio >= target : ratio <= target;
            std::printf("   target %s %.0f: %s", comparison.c_str(), target,
                        met ? "met" : "MISSED");
        }
        std::printf("\n");
    }

    // Fastest time seen per registered name, filled by ReportRuns while the benchmarks run and
    // read by PrintRatios afterwards.
    std::map<std::string, double> m_milliseconds;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever remains for the next check is
    // unknown.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Has to precede RunSpecifiedBenchmarks, which runs only what is registered by then.
    RegisterFilters();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
