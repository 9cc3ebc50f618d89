// Z = inv(C) on the pattern of L + Lᵀ, C = L·D·Lᵀ: the Takahashi recurrence
//
// From Z = inv(D)·inv(L) + (I − Lᵀ)·Z, column j of Z below the diagonal and its
// diagonal entry need only entries of Z inside the pattern of column j of L,
// last column first:
//   Z(i, j) = −Σ_{k ∈ L(:, j)} Z(i, k)·L(k, j)   for i in the pattern of L(:, j)
//   Z(j, j) = 1/D(j) − Σ_{k ∈ L(:, j)} L(k, j)·Z(k, j)
// Each Z(i, k) asked for lies in column min(i, k) of L's pattern (the pattern of
// a column less its first row is inside the pattern of its parent), so the work
// is that of a factorization and the memory that of L.
#include "numeric/sparse_kernel.h"
#include "numeric/sparse_matrix.h"

namespace orv {

SelectedInverse selected_inverse(const SymbolicLDL& S, const NumericLDL& F) {
  const size_t n = F.D.size();
  SelectedInverse Z;
  Z.diagonal.resize(n);
  Z.Zx.resize(F.Lx.size());
  std::vector<int> place(n, -1);  // place[i]: position of row i in the column at hand
  std::vector<Complex> sum;

  for (size_t j = n; j-- > 0;) {
    const size_t first = static_cast<size_t>(S.Lp[j]), end = static_cast<size_t>(S.Lp[j + 1]);
    const size_t m = end - first;
    const int last_row = m ? F.Li[end - 1] : -1;
    for (size_t a = 0; a < m; ++a) place[static_cast<size_t>(F.Li[first + a])] = static_cast<int>(a);
    sum.assign(m, Complex{});

    for (size_t a = 0; a < m; ++a) {
      const size_t k = static_cast<size_t>(F.Li[first + a]);
      const Complex lk = F.Lx[first + a];
      sum[a] -= times(Z.diagonal[k], lk);  // Z(k, k)·L(k, j)
      // Rows s > k of column k of Z that column j holds: Z(s, k) enters row s
      // with L(k, j), and, as Z(k, s), row k with L(s, j).
      for (int q = S.Lp[k]; q < S.Lp[k + 1]; ++q) {
        const int s = F.Li[static_cast<size_t>(q)];
        if (s > last_row) break;
        const int b = place[static_cast<size_t>(s)];
        if (b < 0) continue;
        const Complex z = Z.Zx[static_cast<size_t>(q)];
        sum[static_cast<size_t>(b)] -= times(z, lk);
        sum[a] -= times(z, F.Lx[first + static_cast<size_t>(b)]);
      }
    }

    Complex diagonal = Complex(1.0) / F.D[j];
    for (size_t a = 0; a < m; ++a) {
      Z.Zx[first + a] = sum[a];                      // Z(i, j)
      diagonal -= times(F.Lx[first + a], sum[a]);   // 1/D(j) − Σ L(k, j)·Z(k, j)
      place[static_cast<size_t>(F.Li[first + a])] = -1;
    }
    Z.diagonal[j] = diagonal;
  }
  return Z;
}

}  // namespace orv
