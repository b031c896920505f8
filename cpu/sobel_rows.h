// Kernels of the Sobel filter, one set per instruction set: row kernels filter one output row
// from the three input rows around it; band kernels filter a run of rows, summing each input
// row once and keeping its sums for the two output rows that also need them. The filter's
// driver picks the kernels and shares the rows out.
#pragma once

#include <cstddef>
#include <cstdint>

// Sum of squares from which every magnitude is clamped to 255: 255².
inline constexpr std::int32_t kSobelClampSquares = 255 * 255;

// Magnitude of a gradient from its sum of squares A² + B² (0 to 2 × 1,020²): the integer part
// of the root, clamped to 255. Below 255² the single-precision root truncated is exact.
std::uint8_t SobelClampedRoot(std::int32_t sumOfSquares);

// Filters one interior row of `length` bytes into out. below, row and above are the input rows
// before, at and after it in buffer order; step is the distance in bytes between horizontally
// adjacent samples of one channel (3 in a BGR row, 1 in a plane). The first and last `step`
// bytes are border samples. out must not overlap the input rows.
using SobelRowKernel = void (*)(const std::uint8_t* below, const std::uint8_t* row,
                                const std::uint8_t* above, std::uint8_t* out, std::size_t length,
                                std::size_t step, bool cartoon);

// Interior rows [first, end) of a picture for a band kernel to filter.
struct SobelBand {
    const std::uint8_t* source = nullptr;  // row 0 of the input
    std::uint8_t* target = nullptr;        // row 0 of the output; the same as source in place
    std::size_t length = 0;                // bytes per row
    std::size_t step = 0;                  // as for SobelRowKernel
    std::size_t first = 0;
    std::size_t end = 0;
    const std::uint8_t* before = nullptr;  // the original row first - 1
    const std::uint8_t* after = nullptr;   // the original row end
    std::uint8_t* rowCopy = nullptr;       // room for one row; in place, the row being overwritten
    void* sums = nullptr;  // SobelBandSumsBytes() bytes, aligned to kSobelSumsAlignment
    bool cartoon = false;
};

// Filters the band. Rows must be at least 2 × step + the kernel's vector bytes long.
using SobelBandKernel = void (*)(const SobelBand& band);

// Alignment of SobelBand::sums: that of the widest vector.
inline constexpr std::size_t kSobelSumsAlignment = 64;

// Bytes of SobelBand::sums for a band kernel whose vectors hold vectorBytes bytes.
std::size_t SobelBandSumsBytes(std::size_t length, std::size_t step, std::size_t vectorBytes);

// Portable kernel, one sample at a time; also filters rows too short for the vector kernels.
void SobelRowScalar(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                    std::uint8_t* out, std::size_t length, std::size_t step, bool cartoon);

// Filters a border row: every byte of out becomes the border value of the byte of row; out
// may be row itself.
void SobelBorderRow(const std::uint8_t* row, std::uint8_t* out, std::size_t length, bool cartoon);

namespace {

// Blocks of vectorBytes bytes that cover the interior of a row: a grid from the first
// interior byte, and one more placed flush with the right border. Internal linkage, so that
// the kernel files built for wider instruction sets share no copy with the rest.
constexpr std::size_t SobelBlockCount(std::size_t length, std::size_t step,
                                      std::size_t vectorBytes) {
    const std::size_t last = length - step - vectorBytes;
    return (last - step + vectorBytes - 1) / vectorBytes + 1;
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
#define CONTOURA_SOBEL_X86 1
// SSE2 kernels, available on every x86-64 processor; 16 bytes of a row at a time.
inline constexpr std::size_t kSobelSse2Bytes = 16;
void SobelRowSse2(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                  std::uint8_t* out, std::size_t length, std::size_t step, bool cartoon);
void SobelBandSse2(const SobelBand& band);

// AVX2 kernels, 32 bytes at a time; call only where the processor supports AVX2.
inline constexpr std::size_t kSobelAvx2Bytes = 32;
void SobelRowAvx2(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                  std::uint8_t* out, std::size_t length, std::size_t step, bool cartoon);
void SobelBandAvx2(const SobelBand& band);
#endif
