// Elimination tree and column counts of L for C = P·A·Pᵀ = L·D·Lᵀ, and the rows
// of C and of L as the numeric factor takes them
//
// Row k of L has its pattern on the paths of the elimination tree that start at
// the entries C(i, k), i < k, and climb until they meet column k or a column
// already marked for row k; k is the parent of a column that has none yet. Each
// column visited on those paths gets one entry in row k. The up-looking factor
// takes those columns path by path, the path of C's last entry first, each
// from its start upwards; each path is kept here reversed, so that the row,
// read from its end, gives that order. Time and memory are linear in the
// entries of A and the count of L.
#include <algorithm>

#include "numeric/sparse_matrix.h"

namespace orv {

SymbolicLDL analyse_ldl(const SparseMatrix& A, std::vector<int> P) {
  const size_t n = static_cast<size_t>(A.n);
  SymbolicLDL S;
  S.P = std::move(P);
  S.Pinv.assign(n, 0);
  for (size_t k = 0; k < n; ++k) S.Pinv[static_cast<size_t>(S.P[k])] = static_cast<int>(k);
  S.parent.assign(n, -1);
  EliminationRows& R = S.rows;
  R.Cp.resize(n + 1);
  R.Rp.resize(n + 1);
  R.Ci.reserve(A.i.size() / 2 + n);  // C up to its diagonal: about half of A
  R.Cq.reserve(A.i.size() / 2 + n);
  R.Ri.reserve(A.i.size());  // the count of L, of about that size on a network
  std::vector<int> count(n, 0), flag(n, -1);
  for (size_t k = 0; k < n; ++k) {
    flag[k] = static_cast<int>(k);
    const size_t column = static_cast<size_t>(S.P[k]);  // column k of C
    for (int q = A.p[column]; q < A.p[column + 1]; ++q) {
      size_t i = static_cast<size_t>(S.Pinv[static_cast<size_t>(A.i[static_cast<size_t>(q)])]);
      if (i > k) continue;  // C(i, k) up to the diagonal only
      R.Ci.push_back(static_cast<int>(i));
      R.Cq.push_back(q);
      const size_t path = R.Ri.size();
      for (; flag[i] != static_cast<int>(k); i = static_cast<size_t>(S.parent[i])) {
        if (S.parent[i] == -1) S.parent[i] = static_cast<int>(k);
        ++count[i];  // L(k, i) is not zero
        flag[i] = static_cast<int>(k);
        R.Ri.push_back(static_cast<int>(i));
      }
      std::reverse(R.Ri.begin() + static_cast<std::ptrdiff_t>(path), R.Ri.end());
    }
    R.Cp[k + 1] = static_cast<int>(R.Ci.size());
    R.Rp[k + 1] = static_cast<int>(R.Ri.size());
  }
  S.Lp.assign(n + 1, 0);
  for (size_t k = 0; k < n; ++k) S.Lp[k + 1] = S.Lp[k] + count[k];
  return S;
}

}  // namespace orv
