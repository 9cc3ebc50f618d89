// C = P·A·Pᵀ = L·D·Lᵀ, up-looking, no pivoting; each pivot under the pivot rule
//
// Row k of L solves L(0:k−1, 0:k−1)·D·l = C(0:k−1, k) on the pattern that the
// elimination tree gives (the paths from each C(i, k) up to k), in topological
// order; then L(k, i) = y(i) / D(i) and D(k) = C(k, k) − Σ L(k, i)·y(i). No
// conjugation anywhere: C is complex symmetric.
#include "numeric/complex_division.h"
#include "numeric/pivot_rule.h"
#include "numeric/sparse_kernel.h"
#include "numeric/sparse_matrix.h"

namespace orv {

NumericLDL factor_ldl(const SparseMatrix& A, const SymbolicLDL& S) {
  const size_t n = static_cast<size_t>(A.n);
  NumericLDL F;
  F.Li.resize(static_cast<size_t>(S.Lp[n]));
  F.Lx.resize(static_cast<size_t>(S.Lp[n]));
  F.D.resize(n);
  PivotRule rule(frobenius_norm(A));
  std::vector<Complex> y(n);
  std::vector<int> filled(n, 0), flag(n, -1), pattern(n);

  for (size_t k = 0; k < n; ++k) {
    // y = C(0:k, k) scattered; the pattern of row k in topological order.
    size_t top = n;
    flag[k] = static_cast<int>(k);
    const size_t column = static_cast<size_t>(S.P[k]);
    for (int q = A.p[column]; q < A.p[column + 1]; ++q) {
      size_t i = static_cast<size_t>(S.Pinv[static_cast<size_t>(A.i[static_cast<size_t>(q)])]);
      if (i > k) continue;
      y[i] += A.x[static_cast<size_t>(q)];
      size_t length = 0;
      for (; flag[i] != static_cast<int>(k); i = static_cast<size_t>(S.parent[i])) {
        pattern[length++] = static_cast<int>(i);
        flag[i] = static_cast<int>(k);
      }
      while (length > 0) pattern[--top] = pattern[--length];
    }

    Complex d = y[k];
    y[k] = Complex{};
    for (; top < n; ++top) {
      const size_t i = static_cast<size_t>(pattern[top]);
      const Complex yi = y[i];
      y[i] = Complex{};
      const size_t end = static_cast<size_t>(S.Lp[i] + filled[i]);
      for (size_t q = static_cast<size_t>(S.Lp[i]); q < end; ++q) {
        y[static_cast<size_t>(F.Li[q])] -= times(F.Lx[q], yi);  // y = y − L(:, i)·y(i)
      }
      const Complex l = divide(yi, F.D[i]);  // L(k, i)
      d -= times(l, yi);              // D(k) = C(k, k) − Σ L(k, i)·y(i)
      F.Li[end] = static_cast<int>(k);
      F.Lx[end] = l;
      ++filled[i];
    }
    F.D[k] = rule.apply(d);
  }
  F.singular = rule.warned();
  return F;
}

}  // namespace orv
