// a / b of complex doubles with the library's rounding, inline: the steps of
// Smith's method in the order libgcc's complex division takes them, for
// operands of ordinary size; the library itself for the others.
//
// The library scales its operands by powers of two where a part is tiny or huge
// (a zero part of a counts as tiny) and takes another order of the products
// where the ratio of b's parts is zero or subnormal. With the larger part of b,
// every part of a that is not zero and the ratio all within 2^±300, no product
// or quotient below is subnormal or overflows, and a sum that cancels into the
// subnormal range is exact, so a scaling by a power of two changes none of
// their roundings: the result is the library's to the last bit, at a third of
// its instructions and without the call. A b real or imaginary (a zero ratio)
// takes the library's other order, written out too. (No step may be contracted
// into a fused multiply-add, as in ISO C++ mode, the build's.)
#pragma once

#include <cmath>
#include <complex>

namespace orv {

namespace division_detail {

inline bool ordinary(double v) {
  const double size = std::fabs(v);
  return size >= 0x1p-300 && size <= 0x1p300;
}

inline bool ordinary_or_zero(double v) { return v == 0.0 || ordinary(v); }

}  // namespace division_detail

/// a / b, equal to the library's a / b in every bit (NaN and infinities included:
/// they go to the library).
inline std::complex<double> divide(std::complex<double> a, std::complex<double> b) {
  using division_detail::ordinary;
  using division_detail::ordinary_or_zero;
  const double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
  if (ordinary_or_zero(ar) && ordinary_or_zero(ai)) {
    // With b real or imaginary the library's ratio is ±0 and its denominator
    // ±0·±0 + b's other part, which is that part exactly: it is taken as such.
    if (std::fabs(br) < std::fabs(bi)) {
      if (br == 0.0 && ordinary(bi)) return {(br * (ar / bi) + ai) / bi, (br * (ai / bi) - ar) / bi};
      const double ratio = br / bi;
      if (ordinary(bi) && ordinary(ratio)) {
        const double denom = br * ratio + bi;
        return {(ar * ratio + ai) / denom, (ai * ratio - ar) / denom};
      }
    } else {
      if (bi == 0.0 && ordinary(br)) return {(ar + bi * (ai / br)) / br, (ai - bi * (ar / br)) / br};
      const double ratio = bi / br;
      if (ordinary(br) && ordinary(ratio)) {
        const double denom = bi * ratio + br;
        return {(ai * ratio + ar) / denom, (ai - ar * ratio) / denom};
      }
    }
  }
  return a / b;
}

}  // namespace orv
