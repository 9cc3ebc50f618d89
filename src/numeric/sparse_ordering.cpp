// P = amd(A), then the rows of A whose sum has Im > 0 moved last; mindeg(A) in
// place of amd(A) in a build without SuiteSparse AMD
//
// The factor does not pivot. That is safe on the form of a passive network,
// A = G − jB with G and B positive semidefinite and B definite on every block
// that the elimination meets (xᴴAx has a nonzero imaginary part for x ≠ 0), so
// no leading block is singular unless a whole part of the network is without
// ground. A tie to ground of the other sign, such as the reference tie 0 + j10000
// that the calculations write, breaks that form where it stands: eliminated
// among the others, its pivot is 10000 less the admittance from that node to the
// rest, which can cancel. Taken last, the Schur complement of everything before
// it is that of a whole part of the network, which is zero, and its pivot is the
// tie itself. Such a row is found by its sum: the branches cancel in it and the
// tie remains (above the rounding of the branch sums, taken as √ε of the row's
// size). There are few (the reference node, the isolated nodes), so the
// fill stays that of AMD plus at most one row of L each. The build's own
// minimum degree, where AMD is absent, comes within a few per cent of AMD's
// fill on power networks.
#ifdef ORVELCALC_HAVE_AMD
#include <amd.h>
#endif

#include <algorithm>
#include <cmath>

#include "numeric/minimum_degree.h"
#include "numeric/sparse_matrix.h"

namespace orv {

std::vector<int> fill_reducing_order(const SparseMatrix& A) {
#ifdef ORVELCALC_HAVE_AMD
  const int n = A.n;
  std::vector<int> P(static_cast<size_t>(n));
  if (amd_order(n, A.p.data(), A.i.data(), P.data(), nullptr, nullptr) < AMD_OK) {
    // Out of memory inside AMD: the natural order still factors, with more fill.
    for (int k = 0; k < n; ++k) P[static_cast<size_t>(k)] = k;
  }
  return P;
#else
  return minimum_degree_order(A.n, A.p, A.i);
#endif
}

std::vector<int> elimination_order(const SparseMatrix& A, std::vector<int> P) {
  const int n = A.n;
  std::vector<char> last(static_cast<size_t>(n), false);
  for (int j = 0; j < n; ++j) {
    // The row's size Σ |a| is at least Σ max(|Re a|, |Im a|), each modulus and
    // each rounded sum being no smaller: a sum at or below √ε of that bound is
    // not above √ε of the size, and the moduli are needed only beyond it.
    const int first = A.p[static_cast<size_t>(j)], end = A.p[static_cast<size_t>(j) + 1];
    Complex sum{};
    double bound = 0.0;
    for (int q = first; q < end; ++q) {
      const Complex a = A.x[static_cast<size_t>(q)];
      sum += a;
      bound += std::max(std::fabs(a.real()), std::fabs(a.imag()));
    }
    if (sum.imag() <= 0x1p-26 * bound) continue;
    double size = 0.0;
    for (int q = first; q < end; ++q) size += std::abs(A.x[static_cast<size_t>(q)]);
    last[static_cast<size_t>(j)] = sum.imag() > 0x1p-26 * size;
  }
  std::stable_partition(P.begin(), P.end(), [&](int k) { return !last[static_cast<size_t>(k)]; });
  return P;
}

std::vector<int> elimination_order(const SparseMatrix& A) { return elimination_order(A, fill_reducing_order(A)); }

}  // namespace orv
