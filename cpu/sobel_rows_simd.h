// The vector row kernel, written once over a small set of vector operations (Ops) and
// compiled by each kernel file with its own instruction set.
//
// Bytes are widened to 16-bit words without shuffles: the even bytes of a vector are masked,
// the odd ones shifted down, and both halves are filtered side by side and joined again. The
// neighbours at -step and +step come from unaligned loads at those offsets, so each lane holds
// the same sample position in all nine loaded vectors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu/sobel_rows.h"

// Internal linkage on purpose: each kernel file builds its own copy with its own instruction
// set, and the linker must never pick one copy for both.
namespace {

// Filtered words of one half (even or odd bytes) of a block, from its nine widened neighbours:
// l, 0, r are the offsets -step, 0, +step in the rows below, at and above.
template <class Ops, bool kCartoon>
inline typename Ops::Vec FilterWords(typename Ops::Vec bl, typename Ops::Vec b0,
                                     typename Ops::Vec br, typename Ops::Vec ml,
                                     typename Ops::Vec m0, typename Ops::Vec mr,
                                     typename Ops::Vec al, typename Ops::Vec a0,
                                     typename Ops::Vec ar) {
    using Vec = typename Ops::Vec;
    // First kernel: the row above against the row below, weighted 1, 2, 1 across.
    const Vec dl = Ops::Sub(al, bl);
    const Vec d0 = Ops::Sub(a0, b0);
    const Vec dr = Ops::Sub(ar, br);
    const Vec a = Ops::Add(Ops::Add(dl, dr), Ops::Add(d0, d0));
    // Second kernel: the left column against the right one, weighted 1, 2, 1 down.
    const Vec mid = Ops::Sub(ml, mr);
    const Vec b = Ops::Add(Ops::Sub(Ops::Add(bl, al), Ops::Add(br, ar)), Ops::Add(mid, mid));
    const Vec m = Ops::ClampedRoot(a, b);
    if constexpr (kCartoon) {
        return Ops::Half(Ops::Add(m0, m));
    } else {
        return Ops::Sub(Ops::White(), m);
    }
}

// Ops::kBytes filtered bytes starting at byte j of an interior row.
template <class Ops, bool kCartoon>
inline typename Ops::Vec FilterBlock(const std::uint8_t* below, const std::uint8_t* row,
                                     const std::uint8_t* above, std::size_t j, std::size_t step) {
    using Vec = typename Ops::Vec;
    const Vec bl = Ops::Load(below + j - step);
    const Vec b0 = Ops::Load(below + j);
    const Vec br = Ops::Load(below + j + step);
    const Vec ml = Ops::Load(row + j - step);
    const Vec m0 = Ops::Load(row + j);
    const Vec mr = Ops::Load(row + j + step);
    const Vec al = Ops::Load(above + j - step);
    const Vec a0 = Ops::Load(above + j);
    const Vec ar = Ops::Load(above + j + step);
    const Vec even =
        FilterWords<Ops, kCartoon>(Ops::EvenBytes(bl), Ops::EvenBytes(b0), Ops::EvenBytes(br),
                                   Ops::EvenBytes(ml), Ops::EvenBytes(m0), Ops::EvenBytes(mr),
                                   Ops::EvenBytes(al), Ops::EvenBytes(a0), Ops::EvenBytes(ar));
    const Vec odd =
        FilterWords<Ops, kCartoon>(Ops::OddBytes(bl), Ops::OddBytes(b0), Ops::OddBytes(br),
                                   Ops::OddBytes(ml), Ops::OddBytes(m0), Ops::OddBytes(mr),
                                   Ops::OddBytes(al), Ops::OddBytes(a0), Ops::OddBytes(ar));
    return Ops::JoinBytes(even, odd);
}

// A whole interior row, with the contract of SobelRowKernel.
template <class Ops, bool kCartoon>
inline void FilterRow(const std::uint8_t* below, const std::uint8_t* row, const std::uint8_t* above,
                      std::uint8_t* out, std::size_t length, std::size_t step) {
    constexpr std::size_t kBytes = Ops::kBytes;
    if (length < 2 * step + kBytes) {
        SobelRowScalar(below, row, above, out, length, step, kCartoon);
        return;
    }
    for (std::size_t j = 0; j < step; ++j) {
        out[j] = kCartoon ? static_cast<std::uint8_t>(row[j] >> 1) : std::uint8_t{255};
    }
    for (std::size_t j = length - step; j < length; ++j) {
        out[j] = kCartoon ? static_cast<std::uint8_t>(row[j] >> 1) : std::uint8_t{255};
    }
    // The last block is placed flush with the right border and may overlap the one before:
    // the input rows are not written, so overlapping bytes get the same value twice.
    const std::size_t last = length - step - kBytes;
    for (std::size_t j = step; j < last; j += kBytes) {
        Ops::Store(out + j, FilterBlock<Ops, kCartoon>(below, row, above, j, step));
    }
    Ops::Store(out + last, FilterBlock<Ops, kCartoon>(below, row, above, last, step));
}

}  // namespace
