// Row kernels of the Sobel filter: one output row from the three input rows around it, in one
// implementation per instruction set. The filter's driver picks one and walks the rows.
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

// Portable kernel, one sample at a time; also filters rows too short for the vector kernels.
void SobelRowScalar(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                    std::uint8_t* out, std::size_t length, std::size_t step, bool cartoon);

// Filters a border row: every byte of out becomes the border value of the byte of row.
void SobelBorderRow(const std::uint8_t* row, std::uint8_t* out, std::size_t length, bool cartoon);

#if defined(__x86_64__) || defined(__i386__)
#define CONTOURA_SOBEL_X86 1
// SSE2 kernel, available on every x86-64 processor; 16 bytes of a row at a time.
void SobelRowSse2(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                  std::uint8_t* out, std::size_t length, std::size_t step, bool cartoon);

// AVX2 kernel, 32 bytes at a time; call only where the processor supports AVX2.
void SobelRowAvx2(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                  std::uint8_t* out, std::size_t length, std::size_t step, bool cartoon);
#endif
