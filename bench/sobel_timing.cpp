// Speed of the CPU Sobel filter without Google Benchmark, for the builds that lack it (the
// Windows build): the calls that sobel_bench.cpp times, each on a fresh copy of the picture,
// printed as the fastest and the median call in milliseconds, one line per case.
//
//   contoura_sobel_timing [--min-seconds=S] [SUBSTRING]
//
// runs the cases whose names contain SUBSTRING, each until its calls add up to S seconds
// (0.5 by default) and at least three calls.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/sobel_cases.h"
#include "cpu/sobel_detail.h"
#include "tests/cpu/sobel_oracle.h"

namespace {

struct TimedCase {
    std::string name;
    PictureSize size;
    std::string content;
    std::function<void(std::uint8_t*)> filter;
};

std::vector<TimedCase> Cases() {
    std::vector<TimedCase> cases;
    for (const PictureSize& size : kSizes) {
        for (const char* content : kContents) {
            const std::string suffix = "/" + size.name + "/" + content;
            cases.push_back(
                {"oracle" + suffix + "/1-thread", size, content,
                 [size](std::uint8_t* p) { OracleSobelImage(size.height, 0, size.width, p); }});
            for (const ProductionRun& run : kProductionRuns) {
                const SobelRunOptions options = ProductionOptions(run.threads, run.baseline);
                cases.push_back({std::string(run.name) + suffix +
                                     (run.threads == 1 ? "/1-thread" : "/all-cores"),
                                 size, content, [size, options](std::uint8_t* p) {
                                     SobelImageWith(options, size.height, 0, size.width, p);
                                 }});
            }
        }
    }
    return cases;
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Milliseconds of each call of filter on a fresh copy of picture, after one untimed call that
// touches every page of the buffers a filter keeps between calls.
std::vector<double> TimeCalls(const TimedCase& timed, double minSeconds) {
    const Bytes& picture = Picture(timed.size, timed.content);
    Bytes pixels = picture;
    timed.filter(pixels.data());
    std::vector<double> calls;
    double total = 0;
    while (calls.size() < 3 || total < minSeconds * 1000) {
        std::memcpy(pixels.data(), picture.data(), picture.size());
        const Clock::time_point start = Clock::now();
        timed.filter(pixels.data());
        calls.push_back(Milliseconds(Clock::now() - start));
        total += calls.back();
    }
    return calls;
}

// The same for one memcpy of the large picture: the yardstick of memory speed.
std::vector<double> TimeCopies(double minSeconds) {
    const Bytes& source = Picture(kSizes[1], "random");
    Bytes target(source.size(), 1);
    std::vector<double> calls;
    double total = 0;
    while (calls.size() < 3 || total < minSeconds * 1000) {
        const Clock::time_point start = Clock::now();
        std::memcpy(target.data(), source.data(), source.size());
        calls.push_back(Milliseconds(Clock::now() - start));
        total += calls.back();
        // Read back, so that the copy cannot be left out.
        if (target[calls.size() % target.size()] != source[calls.size() % source.size()]) {
            std::abort();
        }
    }
    return calls;
}

void Print(const std::string& name, std::vector<double> calls) {
    std::sort(calls.begin(), calls.end());
    std::printf("%-44s %12.3f %12.3f %7zu\n", name.c_str(), calls.front(), calls[calls.size() / 2],
                calls.size());
    std::fflush(stdout);
}

const char* KernelName(SobelKernelPath path) {
    switch (path) {
        case SobelKernelPath::kAvx2:
            return "AVX2";
        case SobelKernelPath::kSse2:
            return "SSE2";
        default:
            return "scalar";
    }
}

}  // namespace

int main(int argc, char** argv) {
    double minSeconds = 0.5;
    std::string filter;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--min-seconds=", 0) == 0) {
            char* end = nullptr;
            minSeconds = std::strtod(argument.c_str() + 14, &end);
            if (end == argument.c_str() + 14 || *end != '\0' || !(minSeconds >= 0)) {
                std::fprintf(stderr, "contoura_sobel_timing: bad --min-seconds: %s\n", argv[i]);
                return 2;
            }
        } else if (argument.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: contoura_sobel_timing [--min-seconds=S] [SUBSTRING]\n");
            return 2;
        } else {
            filter = argument;
        }
    }
    const SobelRunOptions defaults = DefaultSobelRunOptions();
    std::printf("kernel %s, %u threads on all cores\n", KernelName(defaults.path),
                defaults.maxThreads);
    std::printf("%-44s %12s %12s %7s\n", "case", "fastest_ms", "median_ms", "calls");
    for (const TimedCase& timed : Cases()) {
        if (timed.name.find(filter) != std::string::npos) {
            Print(timed.name, TimeCalls(timed, minSeconds));
        }
    }
    const std::string copy = "memcpy/" + kSizes[1].name;
    if (copy.find(filter) != std::string::npos) {
        Print(copy, TimeCopies(minSeconds));
    }
    return 0;
}
