// P = A * B, P(i,j) = Σ_k A(i,k)·B(k,j) summed in order of k
#include "runtime/failure.h"
#include "numeric/matrix_ops.h"

namespace orv {

ComplexMatrix matrix_product(const ComplexMatrix& A, const ComplexMatrix& B) {
  // Only the inner sizes must agree: 2×3 times 3×4 gives 2×4, while 2×3 times 2×3 fails naming
  // both operands.
  if (A.cols() != B.rows()) {
    runtime_failure(msg::kNotSameSize, A.name() + " * " + B.name(),
                    {{A.name(), A.rows(), A.cols()}, {B.name(), B.rows(), B.cols()}});
  }
  ComplexMatrix P = ComplexMatrix::zeros(A.rows(), B.cols(), A.name());
  for (long i = 1; i <= A.rows(); ++i) {
    const Complex* a = A.row(i);
    Complex* p = P.row(i);
    // With k in the middle loop, row k of B is scaled by A(i,k) and added into row i of P, so each
    // P(i,j) is summed in increasing k.
    for (long k = 1; k <= A.cols(); ++k) {
      const Complex aik = a[k - 1];
      const Complex* b = B.row(k);
      for (long j = 0; j < B.cols(); ++j) p[j] += aik * b[j];
    }
  }
  return P;
}

}  // namespace orv
