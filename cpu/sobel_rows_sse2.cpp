// SSE2 row kernel of the Sobel filter: the baseline of every x86-64 processor.

#include "cpu/sobel_rows_simd.h"

#ifdef CONTOURA_SOBEL_X86

#include <emmintrin.h>

namespace {

struct Sse2Ops {
    using Vec = __m128i;
    static constexpr std::size_t kBytes = kSobelSse2Bytes;

    static Vec Load(const std::uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static void Store(std::uint8_t* p, Vec v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }
    static Vec EvenBytes(Vec v) { return _mm_and_si128(v, _mm_set1_epi16(0x00FF)); }
    static Vec OddBytes(Vec v) { return _mm_srli_epi16(v, 8); }
    static Vec JoinBytes(Vec even, Vec odd) { return _mm_or_si128(even, _mm_slli_epi16(odd, 8)); }
    static Vec Add(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    static Vec Half(Vec v) { return _mm_srli_epi16(v, 1); }
    static Vec White() { return _mm_set1_epi16(255); }

    // Truncated single-precision roots of 32-bit sums of squares.
    static Vec Root(Vec squares) { return _mm_cvttps_epi32(_mm_sqrt_ps(_mm_cvtepi32_ps(squares))); }

    // min(255, trunc(sqrt(a² + b²))) per 16-bit lane: a and b are interleaved into 32-bit
    // pairs so that one multiply-add forms a² + b², and the roots are packed back in the same
    // lane order.
    static Vec ClampedRoot(Vec a, Vec b) {
        const Vec low = _mm_unpacklo_epi16(a, b);
        const Vec high = _mm_unpackhi_epi16(a, b);
        const Vec roots =
            _mm_packs_epi32(Root(_mm_madd_epi16(low, low)), Root(_mm_madd_epi16(high, high)));
        return _mm_min_epi16(roots, _mm_set1_epi16(255));
    }
};

}  // namespace

void SobelRowSse2(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                  std::uint8_t* out, std::size_t length, std::size_t step, bool cartoon) {
    if (cartoon) {
        FilterRow<Sse2Ops, true>(below, row, above, out, length, step);
    } else {
        FilterRow<Sse2Ops, false>(below, row, above, out, length, step);
    }
}

void SobelBandSse2(const SobelBand& band) {
    if (band.cartoon) {
        FilterBandRows<Sse2Ops, true>(band);
    } else {
        FilterBandRows<Sse2Ops, false>(band);
    }
}

#endif  // CONTOURA_SOBEL_X86
