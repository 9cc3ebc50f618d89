// ||A||_F = sqrt(Σ_ij |a_ij|²)
#include <cmath>

#include "numeric/matrix_ops.h"

namespace orv {

double frobenius_norm(const ComplexMatrix& A) {
  double sum = 0.0;
  // row(i) takes a 1-based row number, while the returned pointer is indexed 0-based by column.
  for (long i = 1; i <= A.rows(); ++i) {
    const Complex* a = A.row(i);
    for (long j = 0; j < A.cols(); ++j) sum += std::norm(a[j]);
  }
  return std::sqrt(sum);
}

}  // namespace orv
