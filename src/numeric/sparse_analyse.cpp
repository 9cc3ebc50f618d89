// Elimination tree and column counts of L for C = P·A·Pᵀ = L·D·Lᵀ
//
// Row k of L has its pattern on the paths of the elimination tree that start at
// the entries C(i, k), i < k, and climb until they meet column k or a column
// already marked for row k; k is the parent of a column that has none yet. Each
// column visited on those paths gets one entry in row k. Time and memory are
// linear in the entries of A and the count of L.
#include "numeric/sparse_matrix.h"

namespace orv {

SymbolicLDL analyse_ldl(const SparseMatrix& A, std::vector<int> P) {
  const size_t n = static_cast<size_t>(A.n);
  SymbolicLDL S;
  S.P = std::move(P);
  S.Pinv.assign(n, 0);
  for (size_t k = 0; k < n; ++k) S.Pinv[static_cast<size_t>(S.P[k])] = static_cast<int>(k);
  S.parent.assign(n, -1);
  std::vector<int> count(n, 0), flag(n, -1);
  for (size_t k = 0; k < n; ++k) {
    flag[k] = static_cast<int>(k);
    const size_t column = static_cast<size_t>(S.P[k]);  // column k of C
    for (int q = A.p[column]; q < A.p[column + 1]; ++q) {
      size_t i = static_cast<size_t>(S.Pinv[static_cast<size_t>(A.i[static_cast<size_t>(q)])]);
      if (i >= k) continue;  // C(i, k) above the diagonal only
      for (; flag[i] != static_cast<int>(k); i = static_cast<size_t>(S.parent[i])) {
        if (S.parent[i] == -1) S.parent[i] = static_cast<int>(k);
        ++count[i];  // L(k, i) is not zero
        flag[i] = static_cast<int>(k);
      }
    }
  }
  S.Lp.assign(n + 1, 0);
  for (size_t k = 0; k < n; ++k) S.Lp[k + 1] = S.Lp[k] + count[k];
  return S;
}

}  // namespace orv
