// C = P·A·Pᵀ = L·D·Lᵀ, up-looking, no pivoting; each pivot under the pivot rule
//
// Row k of L solves L(0:k−1, 0:k−1)·D·l = C(0:k−1, k) on the pattern that the
// elimination tree gives (the paths from each C(i, k) up to k, which the
// analysis keeps in its rows), in topological order; then L(k, i) = y(i) / D(i)
// and D(k) = C(k, k) − Σ L(k, i)·y(i). No conjugation anywhere: C is complex
// symmetric.
#include "numeric/complex_division.h"
#include "numeric/pivot_rule.h"
#include "numeric/sparse_kernel.h"
#include "numeric/sparse_matrix.h"

namespace orv {

NumericLDL factor_ldl(const SparseMatrix& A, const SymbolicLDL& S) {
  const size_t n = static_cast<size_t>(A.n);
  const EliminationRows& R = S.rows;
  NumericLDL F;
  F.Li.resize(static_cast<size_t>(S.Lp[n]));
  F.Lx.resize(static_cast<size_t>(S.Lp[n]));
  F.D.resize(n);
  PivotRule rule(frobenius_norm(A));
  std::vector<Complex> y(n);
  std::vector<int> filled(n, 0);

  // The products on the parts (numeric/sparse_kernel.h): y(i) and D(k) held in
  // doubles stay in registers, where a std::complex copy went through the stack.
  double* const yv = reinterpret_cast<double*>(y.data());
  for (size_t k = 0; k < n; ++k) {
    for (int q = R.Cp[k]; q < R.Cp[k + 1]; ++q) {  // y = C(0:k, k) scattered
      y[static_cast<size_t>(R.Ci[static_cast<size_t>(q)])] += A.x[static_cast<size_t>(R.Cq[static_cast<size_t>(q)])];
    }
    double dr = yv[2 * k], di = yv[2 * k + 1];
    yv[2 * k] = yv[2 * k + 1] = 0.0;
    for (int p = R.Rp[k + 1]; p-- > R.Rp[k];) {  // the pattern of row k, in topological order
      const size_t i = static_cast<size_t>(R.Ri[static_cast<size_t>(p)]);
      const double yr = yv[2 * i], yi = yv[2 * i + 1];
      yv[2 * i] = yv[2 * i + 1] = 0.0;
      const size_t end = static_cast<size_t>(S.Lp[i] + filled[i]);
      for (size_t q = static_cast<size_t>(S.Lp[i]); q < end; ++q) {  // y = y − L(:, i)·y(i)
        subtract_product(y[static_cast<size_t>(F.Li[q])], F.Lx[q], yr, yi);
      }
      const Complex l = divide(Complex(yr, yi), F.D[i]);  // L(k, i)
      dr -= l.real() * yr - l.imag() * yi;                // D(k) = C(k, k) − Σ L(k, i)·y(i)
      di -= l.real() * yi + l.imag() * yr;
      F.Li[end] = static_cast<int>(k);
      F.Lx[end] = l;
      ++filled[i];
    }
    F.D[k] = rule.apply(Complex(dr, di));
  }
  F.singular = rule.warned();
  return F;
}

}  // namespace orv
