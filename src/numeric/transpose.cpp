// T = Aᵀ, T(j,i) = A(i,j), no conjugation
#include "numeric/matrix_ops.h"

namespace orv {

ComplexMatrix transpose(const ComplexMatrix& A) {
  ComplexMatrix T = ComplexMatrix::zeros(A.cols(), A.rows(), A.name());
  for (long i = 1; i <= A.rows(); ++i) {
    const Complex* a = A.row(i);
    for (long j = 1; j <= A.cols(); ++j) T.row(j)[i - 1] = a[j - 1];
  }
  return T;
}

}  // namespace orv
