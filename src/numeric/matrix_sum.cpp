// S = A + B
#include "runtime/failure.h"
#include "numeric/matrix_ops.h"

namespace orv {

ComplexMatrix matrix_sum(const ComplexMatrix& A, const ComplexMatrix& B) {
  // Both sizes must match exactly: 2×3 plus 3×2 fails, with no broadcasting.
  if (A.rows() != B.rows() || A.cols() != B.cols()) {
    runtime_failure(msg::kNotSameSize, A.name() + " + " + B.name(),
                    {{A.name(), A.rows(), A.cols()}, {B.name(), B.rows(), B.cols()}});
  }
  // The sum takes A's name, and the loop below writes every entry of it.
  ComplexMatrix S = ComplexMatrix::zeros(A.rows(), A.cols(), A.name());
  for (long i = 1; i <= A.rows(); ++i) {
    const Complex* a = A.row(i);
    const Complex* b = B.row(i);
    Complex* s = S.row(i);
    for (long j = 0; j < A.cols(); ++j) s[j] = a[j] + b[j];
  }
  return S;
}

}  // namespace orv
