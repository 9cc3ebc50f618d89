// ||A||_F = sqrt(Σ_ij |a_ij|²) of a compressed-column A
#include <cmath>

#include "numeric/sparse_matrix.h"

namespace orv {

double frobenius_norm(const SparseMatrix& A) {
  double sum = 0.0;
  for (const Complex& a : A.x) sum += std::norm(a);
  return std::sqrt(sum);
}

}  // namespace orv
