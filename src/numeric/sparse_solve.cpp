// x = inv(A)·b = Pᵀ·inv(Lᵀ)·inv(D)·inv(L)·P·b from the factor of P·A·Pᵀ
#include "numeric/complex_division.h"
#include "numeric/sparse_kernel.h"
#include "numeric/sparse_matrix.h"

namespace orv {

// Solves A·x = b in place: b is gathered into x through S.P, then each column j of L, in ascending
// order, subtracts L(i, j)·x(j) from every row i it holds; each x(j) is divided by D(j); the
// transposed solve runs from the last column, taking from x(j) the product of column j with the
// later, finished entries; x is scattered back through S.P.
void solve_ldl(const SymbolicLDL& S, const NumericLDL& F, std::vector<Complex>& b) {
  const size_t n = F.D.size();
  std::vector<Complex> x(n);
  for (size_t k = 0; k < n; ++k) x[k] = b[static_cast<size_t>(S.P[k])];  // x = P·b
  for (size_t j = 0; j < n; ++j) {                                          // x = inv(L)·x
    const double xr = x[j].real(), xi = x[j].imag();
    for (int q = S.Lp[j]; q < S.Lp[j + 1]; ++q) {
      subtract_product(x[static_cast<size_t>(F.Li[static_cast<size_t>(q)])], F.Lx[static_cast<size_t>(q)], xr, xi);
    }
  }
  for (size_t j = 0; j < n; ++j) x[j] = divide(x[j], F.D[j]);  // x = inv(D)·x
  for (size_t j = n; j-- > 0;) {                  // x = inv(Lᵀ)·x
    Complex xj = x[j];
    for (int q = S.Lp[j]; q < S.Lp[j + 1]; ++q) {
      subtract_product(xj, F.Lx[static_cast<size_t>(q)], x[static_cast<size_t>(F.Li[static_cast<size_t>(q)])]);
    }
    x[j] = xj;
  }
  for (size_t k = 0; k < n; ++k) b[static_cast<size_t>(S.P[k])] = x[k];  // b = Pᵀ·x
}

}  // namespace orv
