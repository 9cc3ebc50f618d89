// Z = inv(C) on the pattern of L + Lᵀ, C = L·D·Lᵀ: the Takahashi recurrence
//
// From Z = inv(D)·inv(L) + (I − Lᵀ)·Z, column j of Z below the diagonal and its
// diagonal entry need only entries of Z inside the pattern of column j of L,
// last column first:
//   Z(i, j) = −Σ_{k ∈ L(:, j)} Z(i, k)·L(k, j)   for i in the pattern of L(:, j)
//   Z(j, j) = 1/D(j) − Σ_{k ∈ L(:, j)} L(k, j)·Z(k, j)
// Each Z(i, k) asked for lies in column min(i, k) of L's pattern: for k in the
// pattern of column j, the rows of that pattern below k are all in the pattern
// of column k (the column structure of a Cholesky factor). They are found there
// in one pass down column k as the rows ascend; where they run on together
// there (a supernode: the usual case in the dense end of the factor) no search
// is needed. The work is about that of the factorization, the memory that of L.
#include "numeric/complex_division.h"
#include "numeric/sparse_kernel.h"
#include "numeric/sparse_matrix.h"

namespace orv {

SelectedInverse selected_inverse(const SymbolicLDL& S, const NumericLDL& F) {
  const size_t n = F.D.size();
  SelectedInverse Z;
  Z.diagonal.resize(n);
  Z.Zx.resize(F.Lx.size());
  std::vector<Complex> sum;

  for (size_t j = n; j-- > 0;) {
    const size_t first = static_cast<size_t>(S.Lp[j]), end = static_cast<size_t>(S.Lp[j + 1]);
    const size_t m = end - first;
    sum.assign(m, Complex{});

    for (size_t a = 0; a < m; ++a) {
      const size_t k = static_cast<size_t>(F.Li[first + a]);
      const double lr = F.Lx[first + a].real(), li = F.Lx[first + a].imag();  // L(k, j)
      subtract_product(sum[a], Z.diagonal[k], lr, li);  // Z(k, k)·L(k, j)
      // Each row s > k of column j, found in column k: Z(s, k) enters row s with
      // L(k, j), and, as Z(k, s), row k with L(s, j).
      if (a + 1 == m) continue;
      size_t at = static_cast<size_t>(S.Lp[k]);
      while (F.Li[at] < F.Li[first + a + 1]) ++at;
      Complex row_k{};
      const size_t count = m - a - 1;
      if (at + count <= static_cast<size_t>(S.Lp[k + 1]) && F.Li[at + count - 1] == F.Li[end - 1]) {
        // The rows run on together in column k (one supernode): no search.
        const Complex* z = &Z.Zx[at];
        for (size_t b = a + 1; b < m; ++b, ++z) {
          subtract_product(sum[b], *z, lr, li);
          subtract_product(row_k, *z, F.Lx[first + b]);
        }
      } else {
        for (size_t b = a + 1; b < m; ++b) {
          while (F.Li[at] < F.Li[first + b]) ++at;
          subtract_product(sum[b], Z.Zx[at], lr, li);
          subtract_product(row_k, Z.Zx[at], F.Lx[first + b]);
        }
      }
      sum[a] += row_k;
    }

    Complex diagonal = divide(1.0, F.D[j]);
    for (size_t a = 0; a < m; ++a) {
      Z.Zx[first + a] = sum[a];                     // Z(i, j)
      subtract_product(diagonal, F.Lx[first + a], sum[a]);  // 1/D(j) − Σ L(k, j)·Z(k, j)
    }
    Z.diagonal[j] = diagonal;
  }
  return Z;
}

}  // namespace orv
