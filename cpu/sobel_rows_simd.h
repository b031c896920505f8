// The vector row and band kernels, written once over a small set of vector operations (Ops)
// and compiled by each kernel file with its own instruction set.
//
// Bytes are widened to 16-bit words without shuffles: the even bytes of a vector are masked,
// the odd ones shifted down, and both halves are filtered side by side and joined again. The
// neighbours at -step and +step come from unaligned loads at those offsets, so each lane holds
// the same sample position in every loaded vector. Both kernels are separable: each input row
// contributes its horizontal sum l + 2c + r to the first and its difference l - r to the second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cpu/sobel_rows.h"

// Internal linkage on purpose: each kernel file builds its own copy with its own instruction
// set, and the linker must never pick one copy for both.
namespace {

// Horizontal sums of one input row at a block, the parts of both kernels that come from a
// single row: l + 2c + r and l - r, for the even and the odd bytes, where l, c, r are the
// samples at -step, 0, +step.
template <class Ops>
struct RowSums {
    typename Ops::Vec sumEven, sumOdd, differenceEven, differenceOdd;
};

template <class Ops>
inline RowSums<Ops> SumRow(const std::uint8_t* x, std::size_t j, std::size_t step) {
    using Vec = typename Ops::Vec;
    const Vec l = Ops::Load(x + j - step);
    const Vec c = Ops::Load(x + j);
    const Vec r = Ops::Load(x + j + step);
    const Vec le = Ops::EvenBytes(l);
    const Vec ce = Ops::EvenBytes(c);
    const Vec re = Ops::EvenBytes(r);
    const Vec lo = Ops::OddBytes(l);
    const Vec co = Ops::OddBytes(c);
    const Vec ro = Ops::OddBytes(r);
    return {Ops::Add(Ops::Add(le, re), Ops::Add(ce, ce)),
            Ops::Add(Ops::Add(lo, ro), Ops::Add(co, co)), Ops::Sub(le, re), Ops::Sub(lo, ro)};
}

// Output words of one half of a block from the row sums of the rows below, at and above it:
// the first kernel is the sum above minus the sum below, the second the differences weighted
// 1, 2, 1 down.
template <class Ops, bool kCartoon>
inline typename Ops::Vec OutputWords(typename Ops::Vec sumBelow, typename Ops::Vec differenceBelow,
                                     typename Ops::Vec differenceRow, typename Ops::Vec sumAbove,
                                     typename Ops::Vec differenceAbove, typename Ops::Vec sample) {
    const typename Ops::Vec a = Ops::Sub(sumAbove, sumBelow);
    const typename Ops::Vec b = Ops::Add(Ops::Add(differenceBelow, differenceAbove),
                                         Ops::Add(differenceRow, differenceRow));
    const typename Ops::Vec m = Ops::ClampedRoot(a, b);
    if constexpr (kCartoon) {
        return Ops::Half(Ops::Add(sample, m));
    } else {
        return Ops::Sub(Ops::White(), m);
    }
}

// Ops::kBytes filtered bytes starting at byte j of an interior row.
template <class Ops, bool kCartoon>
inline typename Ops::Vec FilterBlock(const std::uint8_t* below, const std::uint8_t* row,
                                     const std::uint8_t* above, std::size_t j, std::size_t step) {
    using Vec = typename Ops::Vec;
    const RowSums<Ops> b = SumRow<Ops>(below, j, step);
    const RowSums<Ops> c = SumRow<Ops>(row, j, step);
    const RowSums<Ops> a = SumRow<Ops>(above, j, step);
    Vec sampleEven{};
    Vec sampleOdd{};
    if constexpr (kCartoon) {
        const Vec sample = Ops::Load(row + j);
        sampleEven = Ops::EvenBytes(sample);
        sampleOdd = Ops::OddBytes(sample);
    }
    const Vec even = OutputWords<Ops, kCartoon>(b.sumEven, b.differenceEven, c.differenceEven,
                                                a.sumEven, a.differenceEven, sampleEven);
    const Vec odd = OutputWords<Ops, kCartoon>(b.sumOdd, b.differenceOdd, c.differenceOdd, a.sumOdd,
                                               a.differenceOdd, sampleOdd);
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

// A band of rows, with the contract of SobelBandKernel. band.sums holds the row sums of two
// rows, one RowSums per block; after row r is written, the slot of row r - 1 holds those of
// row r + 1, so each input row is loaded and summed once.
template <class Ops, bool kCartoon>
inline void FilterBandRows(const SobelBand& band) {
    using Vec = typename Ops::Vec;
    constexpr std::size_t kBytes = Ops::kBytes;
    const std::size_t n = band.length;
    const std::size_t step = band.step;
    const std::size_t last = n - step - kBytes;
    const std::size_t blocks = SobelBlockCount(n, step, kBytes);
    const bool inPlace = band.source == band.target;
    auto blockStart = [&](std::size_t i) { return i + 1 < blocks ? step + i * kBytes : last; };

    RowSums<Ops>* slots[2] = {static_cast<RowSums<Ops>*>(band.sums),
                              static_cast<RowSums<Ops>*>(band.sums) + blocks};
    const std::uint8_t* firstRow = band.source + band.first * n;
    for (std::size_t i = 0; i < blocks; ++i) {
        slots[0][i] = SumRow<Ops>(band.before, blockStart(i), step);
        slots[1][i] = SumRow<Ops>(firstRow, blockStart(i), step);
    }
    for (std::size_t r = band.first; r < band.end; ++r) {
        RowSums<Ops>* below = slots[(r - band.first) & 1];
        const RowSums<Ops>* row = slots[((r - band.first) & 1) ^ 1];
        const std::uint8_t* above = r + 1 == band.end ? band.after : band.source + (r + 1) * n;
        std::uint8_t* out = band.target + r * n;
        const std::uint8_t* samples = band.source + r * n;
        if (kCartoon && inPlace) {
            // The output rule needs each sample itself, and blocks may overlap.
            std::memcpy(band.rowCopy, out, n);
            samples = band.rowCopy;
        }
        for (std::size_t i = 0; i < blocks; ++i) {
            const std::size_t j = blockStart(i);
            const RowSums<Ops> next = SumRow<Ops>(above, j, step);
            const RowSums<Ops> b = below[i];
            const RowSums<Ops> c = row[i];
            Vec sampleEven{};
            Vec sampleOdd{};
            if constexpr (kCartoon) {
                const Vec sample = Ops::Load(samples + j);
                sampleEven = Ops::EvenBytes(sample);
                sampleOdd = Ops::OddBytes(sample);
            }
            const Vec even =
                OutputWords<Ops, kCartoon>(b.sumEven, b.differenceEven, c.differenceEven,
                                           next.sumEven, next.differenceEven, sampleEven);
            const Vec odd = OutputWords<Ops, kCartoon>(b.sumOdd, b.differenceOdd, c.differenceOdd,
                                                       next.sumOdd, next.differenceOdd, sampleOdd);
            Ops::Store(out + j, Ops::JoinBytes(even, odd));
            // Member by member: GCC copies a whole struct of vectors through the stack.
            below[i].sumEven = next.sumEven;
            below[i].sumOdd = next.sumOdd;
            below[i].differenceEven = next.differenceEven;
            below[i].differenceOdd = next.differenceOdd;
        }
        for (std::size_t j = 0; j < step; ++j) {
            out[j] = kCartoon ? static_cast<std::uint8_t>(samples[j] >> 1) : std::uint8_t{255};
            out[n - 1 - j] =
                kCartoon ? static_cast<std::uint8_t>(samples[n - 1 - j] >> 1) : std::uint8_t{255};
        }
    }
}

}  // namespace
