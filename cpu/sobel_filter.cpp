// Sobel filter driver: picks the row kernel, shares the interior rows out between threads and
// filters BGR buffers in place, keeping copies of only the few original rows still needed.

#include "cpu/sobel_filter.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "cpu/sobel_detail.h"
#include "cpu/sobel_rows.h"

namespace {

// Picture bytes per thread below which another thread costs more than it saves: starting one
// takes some tens of microseconds, in which one core filters about 100 KB.
constexpr std::size_t kMinBytesPerThread = 256 * 1024;

// One picture to filter: rows of rowLength bytes, samples of a channel step bytes apart.
struct SobelJob {
    const std::uint8_t* source = nullptr;  // the same as target when filtering in place
    std::uint8_t* target = nullptr;
    std::size_t rowLength = 0;
    std::size_t step = 0;
    std::size_t height = 0;
    bool cartoon = false;
    SobelRowKernel kernel = nullptr;
};

// Interior rows [first, end) that one thread filters. In place, the band works from copies of
// the original rows it needs after they have been overwritten: the row before the band (by
// the band below), the row after it (by the band above), and each row it is overwriting.
struct SobelBand {
    std::size_t first = 0;
    std::size_t end = 0;
    std::uint8_t* before = nullptr;
    std::uint8_t* current = nullptr;
    std::uint8_t* after = nullptr;
};

SobelRowKernel KernelFor(SobelKernelPath path) {
    if (!SobelKernelPathAvailable(path)) {
        return SobelRowScalar;
    }
    switch (path) {
#ifdef CONTOURA_SOBEL_X86
        case SobelKernelPath::kAvx2:
            return SobelRowAvx2;
        case SobelKernelPath::kSse2:
            return SobelRowSse2;
#endif
        default:
            return SobelRowScalar;
    }
}

void FilterBand(const SobelJob& job, const SobelBand& band) {
    const std::size_t n = job.rowLength;
    if (job.source != job.target) {
        for (std::size_t r = band.first; r < band.end; ++r) {
            job.kernel(job.source + (r - 1) * n, job.source + r * n, job.source + (r + 1) * n,
                       job.target + r * n, n, job.step, job.cartoon);
        }
        return;
    }
    std::uint8_t* below = band.before;
    std::uint8_t* row = band.current;
    for (std::size_t r = band.first; r < band.end; ++r) {
        std::uint8_t* out = job.target + r * n;
        std::memcpy(row, out, n);
        const std::uint8_t* above = r + 1 == band.end ? band.after : out + n;
        job.kernel(below, row, above, out, n, job.step, job.cartoon);
        std::swap(below, row);
    }
}

std::size_t BandCount(const SobelJob& job, const SobelRunOptions& options) {
    const std::size_t interior = job.height > 2 ? job.height - 2 : 0;
    if (interior == 0) {
        return 0;
    }
    const std::size_t bytes = job.rowLength * job.height;
    const std::size_t byWork = bytes / std::max<std::size_t>(options.minBytesPerThread, 1);
    std::size_t bands = std::min<std::size_t>(
        {std::max<unsigned>(options.maxThreads, 1), std::max<std::size_t>(byWork, 1), interior});
    if (job.source == job.target) {
        // Three row copies per band: at most one buffer's worth of working memory.
        bands = std::min(bands, job.height / 3);
    }
    return bands;
}

// Every allocation happens before the first byte of the target is written, so running out of
// memory leaves the target as it was.
void RunSobel(const SobelJob& job, const SobelRunOptions& options) {
    const std::size_t n = job.rowLength;
    const std::size_t h = job.height;
    if (n == 0 || h == 0) {
        return;
    }
    const bool inPlace = job.source == job.target;
    const std::size_t bandCount = BandCount(job, options);

    std::vector<SobelBand> bands(bandCount);
    std::unique_ptr<std::uint8_t[]> copies;
    if (inPlace && bandCount > 0) {
        copies = std::make_unique_for_overwrite<std::uint8_t[]>(3 * n * bandCount);
    }
    std::vector<std::jthread> workers;
    workers.reserve(bandCount > 0 ? bandCount - 1 : 0);

    const std::size_t interior = h > 2 ? h - 2 : 0;
    for (std::size_t k = 0; k < bandCount; ++k) {
        SobelBand& band = bands[k];
        band.first = 1 + k * interior / bandCount;
        band.end = 1 + (k + 1) * interior / bandCount;
        if (inPlace) {
            band.before = copies.get() + 3 * n * k;
            band.current = band.before + n;
            band.after = band.current + n;
            std::memcpy(band.before, job.target + (band.first - 1) * n, n);
            std::memcpy(band.after, job.target + band.end * n, n);
        }
    }

    std::size_t started = 1;
    try {
        for (; started < bandCount; ++started) {
            workers.emplace_back(FilterBand, std::cref(job), std::cref(bands[started]));
        }
    } catch (const std::exception&) {
        // No thread to spare: this thread filters the bands that did not get one.
    }

    SobelBorderRow(job.source, job.target, n, job.cartoon);
    if (h > 1) {
        SobelBorderRow(job.source + (h - 1) * n, job.target + (h - 1) * n, n, job.cartoon);
    }
    if (bandCount > 0) {
        FilterBand(job, bands[0]);
    }
    for (std::size_t k = started; k < bandCount; ++k) {
        FilterBand(job, bands[k]);
    }
}

}  // namespace

bool SobelKernelPathAvailable(SobelKernelPath path) {
    switch (path) {
        case SobelKernelPath::kScalar:
            return true;
#ifdef CONTOURA_SOBEL_X86
        case SobelKernelPath::kSse2:
            return true;
        case SobelKernelPath::kAvx2: {
            static const bool hasAvx2 = __builtin_cpu_supports("avx2");
            return hasAvx2;
        }
#endif
        default:
            return false;
    }
}

SobelRunOptions DefaultSobelRunOptions() {
    static const SobelRunOptions defaults = [] {
        SobelRunOptions options;
        for (SobelKernelPath path : {SobelKernelPath::kSse2, SobelKernelPath::kAvx2}) {
            if (SobelKernelPathAvailable(path)) {
                options.path = path;
            }
        }
        options.maxThreads = std::max(std::thread::hardware_concurrency(), 1u);
        options.minBytesPerThread = kMinBytesPerThread;
        return options;
    }();
    return defaults;
}

void SobelImageWith(const SobelRunOptions& options, std::int32_t height, std::uint8_t cartoon,
                    std::int32_t width, std::uint8_t* pixels) {
    if (height <= 0 || width <= 0 || pixels == nullptr) {
        return;
    }
    SobelJob job;
    job.source = pixels;
    job.target = pixels;
    job.rowLength = static_cast<std::size_t>(width) * 3;
    job.step = 3;
    job.height = static_cast<std::size_t>(height);
    job.cartoon = cartoon != 0;
    job.kernel = KernelFor(options.path);
    RunSobel(job, options);
}

void SobelChannelWith(const SobelRunOptions& options, std::uint8_t cartoon,
                      const ChannelPlane& input, ChannelPlane& output) {
    const bool empty = input.samples == nullptr || input.height <= 0 || input.width <= 0;
    const std::int32_t height = empty ? 0 : input.height;
    const std::int32_t width = empty ? 0 : input.width;
    auto samples = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(height) *
                                                                  static_cast<std::size_t>(width));
    SobelJob job;
    job.source = input.samples.get();
    job.target = samples.get();
    job.rowLength = static_cast<std::size_t>(width);
    job.step = 1;
    job.height = static_cast<std::size_t>(height);
    job.cartoon = cartoon != 0;
    job.kernel = KernelFor(options.path);
    RunSobel(job, options);
    output.height = height;
    output.width = width;
    output.samples = std::move(samples);
}

void SobelImage(std::int32_t height, std::uint8_t cartoon, std::int32_t width,
                std::uint8_t* pixels) {
    SobelImageWith(DefaultSobelRunOptions(), height, cartoon, width, pixels);
}

void SobelChannel(std::uint8_t cartoon, const ChannelPlane& input, ChannelPlane& output) {
    SobelChannelWith(DefaultSobelRunOptions(), cartoon, input, output);
}
