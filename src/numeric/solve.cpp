// x = inv(A)·b: elimination with partial pivoting on [A | b], tol = ||A||_F * 2^-52
//
// The rows below a pivot get exactly the updates that Gauss-Jordan inversion of A
// gives them (the pivot row is divided by the pivot, then subtracted), so the
// pivots, the warning and the replacement are those of `invert`; the rows above
// are left to the back substitution, which saves two thirds of the work.
#include <utility>

#include "numeric/elimination_kernel.h"
#include "numeric/failure.h"
#include "numeric/matrix_ops.h"
#include "numeric/pivot_rule.h"

namespace orv {

std::vector<Complex> solve(ComplexMatrix A, std::vector<Complex> b) {
  const long n = A.rows();
  if (A.cols() != n || static_cast<long>(b.size()) != n) {
    runtime_failure(msg::kNotSameSize, "inv(" + A.name() + ") * c",
                    {{A.name(), A.rows(), A.cols()}, {"c", static_cast<long>(b.size()), 1}});
  }
  PivotRule rule(frobenius_norm(A));
  std::vector<long> end(static_cast<size_t>(n) + 1, 0);  // nonzero extent of each pivot row

  for (long k = 1; k <= n; ++k) {
    const long p = pivot_row(A, k);
    if (p != k) {
      std::swap_ranges(A.row(k) + (k - 1), A.row(k) + n, A.row(p) + (k - 1));
      std::swap(b[static_cast<size_t>(k - 1)], b[static_cast<size_t>(p - 1)]);
    }

    // Row k = row k / pivot: a unit diagonal, the rest kept for the back substitution.
    Complex* rk = A.row(k);
    const Complex pivot = rule.apply(rk[k - 1]);
    for (long j = k; j < n; ++j) rk[j] /= pivot;
    b[static_cast<size_t>(k - 1)] /= pivot;
    const long last = nonzero_end(rk, k, n);
    end[static_cast<size_t>(k)] = last;

    // Rows below: row i - A(i,k) · row k.
    const Complex bk = b[static_cast<size_t>(k - 1)];
    for (long i = k + 1; i <= n; ++i) {
      Complex* ri = A.row(i);
      const Complex t = ri[k - 1];
      if (t == Complex{}) continue;
      subtract_multiple(ri, rk, t, k, last);
      b[static_cast<size_t>(i - 1)] -= t * bk;
    }
  }

  // x(k) = b(k) - Σ_{j>k} A(k,j)·x(j), last row first.
  for (long k = n; k >= 1; --k) {
    const Complex* rk = A.row(k);
    Complex x = b[static_cast<size_t>(k - 1)];
    for (long j = k; j < end[static_cast<size_t>(k)]; ++j) x -= rk[j] * b[static_cast<size_t>(j)];
    b[static_cast<size_t>(k - 1)] = x;
  }
  return b;
}

}  // namespace orv
