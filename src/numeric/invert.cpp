// X = inv(A): Gauss-Jordan, partial pivoting, tol = ||A||_F * 2^-52
#include <utility>

#include "numeric/elimination_kernel.h"
#include "runtime/failure.h"
#include "numeric/matrix_ops.h"
#include "numeric/pivot_rule.h"

namespace orv {

Pivoted<ComplexMatrix> invert(const ComplexMatrix& A) {
  const long n = A.rows();
  if (A.cols() != n) runtime_failure(msg::kNotSameSize, "inv(" + A.name() + ")", {{A.name(), A.rows(), A.cols()}});
  ComplexMatrix X = A;  // inverted in place
  PivotRule rule(frobenius_norm(A));
  std::vector<long> swapped(static_cast<size_t>(n) + 1, 0);

  for (long k = 1; k <= n; ++k) {
    const long p = pivot_row(X, k);
    if (p != k) std::swap_ranges(X.row(k), X.row(k) + n, X.row(p));
    swapped[static_cast<size_t>(k)] = p;

    // Row k = row k / pivot, with the pivot's own place taking 1 / pivot.
    Complex* rk = X.row(k);
    const Complex pivot = rule.apply(rk[k - 1]);
    rk[k - 1] = 1.0;
    for (long j = 0; j < n; ++j) rk[j] /= pivot;

    // Every other row i: row i - X(i,k) · row k, with X(i,k) taking -X(i,k) / pivot.
    long first = 0;
    while (first < n && rk[first] == Complex{}) ++first;
    const long end = nonzero_end(rk, first, n);
    for (long i = 1; i <= n; ++i) {
      if (i == k) continue;
      Complex* ri = X.row(i);
      const Complex t = ri[k - 1];
      if (t == Complex{}) continue;
      ri[k - 1] = 0.0;
      subtract_multiple(ri, rk, t, first, end);
    }
  }

  // The row interchanges of A are column interchanges of inv(A), undone last first.
  for (long k = n; k >= 1; --k) {
    const long p = swapped[static_cast<size_t>(k)];
    if (p == k) continue;
    for (long i = 1; i <= n; ++i) std::swap(X.row(i)[k - 1], X.row(i)[p - 1]);
  }
  return {std::move(X), rule.warned()};
}

}  // namespace orv
