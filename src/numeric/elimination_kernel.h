// The steps that the eliminations share: the choice of the pivot row, and one
// row less a multiple of another on a column range, written out on the real and
// imaginary parts so that the compiler keeps the loop tight (the arithmetic is
// that of the complex product, (ac - bd) + j(ad + bc)).
#pragma once

#include <cmath>
#include <complex>

#include "numeric/complex_matrix.h"

namespace orv {

/// Partial pivoting: the first row from k down whose entry in column k has the
/// largest modulus.
inline long pivot_row(const ComplexMatrix& A, long k) {
  long p = k;
  double largest = std::abs(A.row(k)[k - 1]);
  for (long i = k + 1; i <= A.rows(); ++i) {
    const double size = std::abs(A.row(i)[k - 1]);
    if (size > largest) largest = size, p = i;
  }
  return p;
}

/// dst[j] -= t * src[j] for j in [from, to).
inline void subtract_multiple(std::complex<double>* dst, const std::complex<double>* src,
                              std::complex<double> t, long from, long to) {
  double* d = reinterpret_cast<double*>(dst);
  const double* s = reinterpret_cast<const double*>(src);
  const double tr = t.real(), ti = t.imag();
  for (long j = from; j < to; ++j) {
    const double sr = s[2 * j], si = s[2 * j + 1];
    d[2 * j] -= tr * sr - ti * si;
    d[2 * j + 1] -= tr * si + ti * sr;
  }
}

/// One past the last column in [from, to) of `row` that is not zero; `from` when
/// all are zero. The eliminations update only up to it.
inline long nonzero_end(const std::complex<double>* row, long from, long to) {
  while (to > from && row[to - 1] == std::complex<double>{}) --to;
  return to;
}

}  // namespace orv
