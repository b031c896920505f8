// Sobel filter driver: picks the kernels, shares the interior rows out between threads and
// filters BGR buffers in place, keeping copies of only the few original rows still needed.

#include "cpu/sobel_filter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "cpu/sobel_detail.h"
#include "cpu/sobel_rows.h"
#include "cpu/worker_pool.h"

namespace {

// Picture bytes per thread below which another thread costs more than it saves: waking a kept
// thread and waiting for it takes some tens of microseconds, in which one core filters about
// 100 KB.
constexpr std::size_t kMinBytesPerThread = 256 * 1024;

// The kernels of one instruction set.
struct SobelKernels {
    SobelRowKernel row = SobelRowScalar;
    SobelBandKernel band = nullptr;  // none: rows one at a time
    std::size_t vectorBytes = 0;     // bytes per vector of the band kernel
};

// One picture to filter: rows of rowLength bytes, samples of a channel step bytes apart.
struct SobelJob {
    const std::uint8_t* source = nullptr;  // the same as target when filtering in place
    std::uint8_t* target = nullptr;
    std::size_t rowLength = 0;
    std::size_t step = 0;
    std::size_t height = 0;
    bool cartoon = false;
    SobelKernels kernels;
};

// How the interior rows of one call are shared out, and the working memory of each share.
struct SobelPlan {
    std::size_t bands = 0;
    bool bandKernel = false;    // the band kernel, or the row kernel one row at a time
    std::size_t sumsBytes = 0;  // per band, for the band kernel's row sums
    std::size_t bandBytes = 0;  // per band in all, a multiple of kSobelSumsAlignment
};

// One share of the rows. In place, a share works from copies of the original rows it needs
// after they have been overwritten: the row before it (by the share below), the row after it
// (by the share above) and the row it is overwriting.
struct SobelShare {
    SobelBand band;
    std::uint8_t* beforeCopy = nullptr;  // row kernel in place: also the previous row's copy
};

SobelKernels KernelsFor(SobelKernelPath path) {
    SobelKernels kernels;
    if (!SobelKernelPathAvailable(path)) {
        return kernels;
    }
    switch (path) {
#ifdef CONTOURA_SOBEL_X86
        case SobelKernelPath::kAvx2:
            return {SobelRowAvx2, SobelBandAvx2, kSobelAvx2Bytes};
        case SobelKernelPath::kSse2:
            return {SobelRowSse2, SobelBandSse2, kSobelSse2Bytes};
#endif
        default:
            return kernels;
    }
}

std::size_t RoundUp(std::size_t bytes, std::size_t multiple) {
    return (bytes + multiple - 1) / multiple * multiple;
}

// At most one buffer's worth of working memory: three row copies per share in place, and the
// band kernel's sums (about eight rows' worth) when they fit as well.
SobelPlan PlanSobel(const SobelJob& job, const SobelRunOptions& options) {
    SobelPlan plan;
    const std::size_t n = job.rowLength;
    const std::size_t h = job.height;
    const std::size_t interior = h > 2 ? h - 2 : 0;
    if (interior == 0) {
        return plan;
    }
    const std::size_t byWork = n * h / std::max<std::size_t>(options.minBytesPerThread, 1);
    plan.bands = std::min<std::size_t>(
        {std::max<unsigned>(options.maxThreads, 1), std::max<std::size_t>(byWork, 1), interior});
    const bool inPlace = job.source == job.target;
    const std::size_t copyBytes = inPlace ? 3 * n : 0;
    const std::size_t budget = n * h;
    const std::size_t vector = job.kernels.vectorBytes;
    if (job.kernels.band != nullptr && n >= 2 * job.step + vector) {
        const std::size_t sums =
            RoundUp(SobelBandSumsBytes(n, job.step, vector), kSobelSumsAlignment);
        const std::size_t perBand = RoundUp(sums + copyBytes, kSobelSumsAlignment);
        if (perBand <= budget) {
            plan.bandKernel = true;
            plan.bands = std::min(plan.bands, budget / perBand);
            plan.sumsBytes = sums;
            plan.bandBytes = perBand;
            return plan;
        }
    }
    if (inPlace) {
        plan.bands = std::min(plan.bands, h / 3);
    }
    plan.bandBytes = RoundUp(copyBytes, kSobelSumsAlignment);
    return plan;
}

void FilterShare(const SobelJob& job, const SobelPlan& plan, const SobelShare& share) {
    const SobelBand& band = share.band;
    if (plan.bandKernel) {
        job.kernels.band(band);
        return;
    }
    const std::size_t n = job.rowLength;
    if (share.beforeCopy == nullptr) {
        for (std::size_t r = band.first; r < band.end; ++r) {
            job.kernels.row(job.source + (r - 1) * n, job.source + r * n, job.source + (r + 1) * n,
                            job.target + r * n, n, job.step, job.cartoon);
        }
        return;
    }
    std::uint8_t* below = share.beforeCopy;
    std::uint8_t* row = band.rowCopy;
    for (std::size_t r = band.first; r < band.end; ++r) {
        std::uint8_t* out = job.target + r * n;
        std::memcpy(row, out, n);
        const std::uint8_t* above = r + 1 == band.end ? band.after : out + n;
        job.kernels.row(below, row, above, out, n, job.step, job.cartoon);
        std::swap(below, row);
    }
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
    const SobelPlan plan = PlanSobel(job, options);

    std::vector<SobelShare> shares(plan.bands);
    std::unique_ptr<std::uint8_t[]> memory;
    std::uint8_t* scratch = nullptr;
    if (plan.bands > 0 && plan.bandBytes > 0) {
        memory = std::make_unique_for_overwrite<std::uint8_t[]>(plan.bands * plan.bandBytes +
                                                                kSobelSumsAlignment);
        const auto address = reinterpret_cast<std::uintptr_t>(memory.get());
        scratch = memory.get() + (RoundUp(address, kSobelSumsAlignment) - address);
    }
    const std::size_t interior = h > 2 ? h - 2 : 0;
    for (std::size_t k = 0; k < plan.bands; ++k) {
        SobelBand& band = shares[k].band;
        band.source = job.source;
        band.target = job.target;
        band.length = n;
        band.step = job.step;
        band.cartoon = job.cartoon;
        band.first = 1 + k * interior / plan.bands;
        band.end = 1 + (k + 1) * interior / plan.bands;
        std::uint8_t* chunk = scratch + k * plan.bandBytes;
        if (plan.bandKernel) {
            band.sums = chunk;
            chunk += plan.sumsBytes;
        }
        if (inPlace) {
            std::uint8_t* before = chunk;
            std::uint8_t* after = chunk + n;
            std::memcpy(before, job.target + (band.first - 1) * n, n);
            std::memcpy(after, job.target + band.end * n, n);
            band.before = before;
            band.after = after;
            band.rowCopy = chunk + 2 * n;
            shares[k].beforeCopy = plan.bandKernel ? nullptr : before;
        } else {
            band.before = job.source + (band.first - 1) * n;
            band.after = job.source + band.end * n;
        }
    }

    SobelBorderRow(job.source, job.target, n, job.cartoon);
    if (h > 1) {
        SobelBorderRow(job.source + (h - 1) * n, job.target + (h - 1) * n, n, job.cartoon);
    }
    auto filterShare = [&](std::size_t k) { FilterShare(job, plan, shares[k]); };
    RunTasks(plan.bands, filterShare);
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
    job.kernels = KernelsFor(options.path);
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
    job.kernels = KernelsFor(options.path);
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
