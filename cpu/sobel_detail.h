// Knobs of the Sobel filter for its tests and benchmarks: which row kernel runs and how the
// rows are shared out between threads. The program itself calls sobel_filter.h only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu/channel_plane.h"

// The row kernels, from the portable one up.
enum class SobelKernelPath { kScalar, kSse2, kAvx2 };

// How one call runs.
struct SobelRunOptions {
    SobelKernelPath path = SobelKernelPath::kScalar;
    unsigned maxThreads = 1;  // threads in all, the calling thread included
    // Bytes of picture below which a picture gets no further thread; tests set 1 to split even
    // the smallest pictures.
    std::size_t minBytesPerThread = 1;
};

// True when this build has the kernel and the processor runs it.
bool SobelKernelPathAvailable(SobelKernelPath path);

// The fastest available kernel, all hardware threads, and the picture size per thread below
// which another thread costs more than it saves: what SobelImage and SobelChannel use.
SobelRunOptions DefaultSobelRunOptions();

// SobelImage run with the given options; an unavailable path falls back to the scalar kernel.
void SobelImageWith(const SobelRunOptions& options, std::int32_t height, std::uint8_t cartoon,
                    std::int32_t width, std::uint8_t* pixels);

// SobelChannel run with the given options.
void SobelChannelWith(const SobelRunOptions& options, std::uint8_t cartoon,
                      const ChannelPlane& input, ChannelPlane& output);
