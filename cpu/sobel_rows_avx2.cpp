// AVX2 row kernel of the Sobel filter. This file alone is compiled with -mavx2; it is called
// only after the processor has been found to support AVX2, and it instantiates no inline
// function of another header that a baseline caller could end up sharing.

#include "cpu/sobel_rows_simd.h"

#ifdef CONTOURA_SOBEL_X86

#include <immintrin.h>

namespace {

struct Avx2Ops {
    using Vec = __m256i;
    static constexpr std::size_t kBytes = kSobelAvx2Bytes;

    static Vec Load(const std::uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static void Store(std::uint8_t* p, Vec v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }
    static Vec EvenBytes(Vec v) { return _mm256_and_si256(v, _mm256_set1_epi16(0x00FF)); }
    static Vec OddBytes(Vec v) { return _mm256_srli_epi16(v, 8); }
    static Vec JoinBytes(Vec even, Vec odd) {
        return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
    }
    static Vec Add(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    static Vec Half(Vec v) { return _mm256_srli_epi16(v, 1); }
    static Vec White() { return _mm256_set1_epi16(255); }

    // Truncated single-precision roots of 32-bit sums of squares.
    static Vec Root(Vec squares) {
        return _mm256_cvttps_epi32(_mm256_sqrt_ps(_mm256_cvtepi32_ps(squares)));
    }

    // min(255, trunc(sqrt(a² + b²))) per 16-bit lane: a and b are interleaved into 32-bit
    // pairs so that one multiply-add forms a² + b², and the roots are packed back in the same
    // lane order.
    static Vec ClampedRoot(Vec a, Vec b) {
        const Vec low = _mm256_unpacklo_epi16(a, b);
        const Vec high = _mm256_unpackhi_epi16(a, b);
        const Vec roots = _mm256_packs_epi32(Root(_mm256_madd_epi16(low, low)),
                                             Root(_mm256_madd_epi16(high, high)));
        return _mm256_min_epi16(roots, _mm256_set1_epi16(255));
    }
};

}  // namespace

void SobelRowAvx2(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                  std::uint8_t* out, std::size_t length, std::size_t step, bool cartoon) {
    if (cartoon) {
        FilterRow<Avx2Ops, true>(below, row, above, out, length, step);
    } else {
        FilterRow<Avx2Ops, false>(below, row, above, out, length, step);
    }
}

void SobelBandAvx2(const SobelBand& band) {
    if (band.cartoon) {
        FilterBandRows<Avx2Ops, true>(band);
    } else {
        FilterBandRows<Avx2Ops, false>(band);
    }
}

#endif  // CONTOURA_SOBEL_X86
