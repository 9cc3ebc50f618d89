// Operations of the numerical facility on dense complex matrices and on the
// diagonals that the network model stores. Sizes must match exactly (no
// broadcasting); a mismatch fails with "Not same size" naming both operands.
#pragma once

#include <vector>

#include "numeric/complex_matrix.h"

namespace orv {

/// A result of an elimination under the pivot rule of numeric/pivot_rule.h, with
/// whether a pivot was at or below the tolerance ("Singular: result may be
/// inaccurate", which the caller prints). The values are finite either way.
template <typename T>
struct Pivoted {
  T value;
  bool singular = false;
};

/// A + B.
ComplexMatrix matrix_sum(const ComplexMatrix& A, const ComplexMatrix& B);
/// A * B; A's columns must equal B's rows.
ComplexMatrix matrix_product(const ComplexMatrix& A, const ComplexMatrix& B);
/// Aᵀ, without conjugation.
ComplexMatrix transpose(const ComplexMatrix& A);
/// ||A||_F = sqrt(Σ |a_ij|²).
double frobenius_norm(const ComplexMatrix& A);

/// inv(A) by Gauss-Jordan elimination with partial pivoting under the pivot
/// rule. A must be square.
Pivoted<ComplexMatrix> invert(const ComplexMatrix& A);

/// x = inv(A)·b by the elimination of numeric/dense_factorization.h: the pivots,
/// the tolerance and the replacement are those of `invert`, at a third of its
/// work. A must be square with as many rows as b.
Pivoted<std::vector<Complex>> solve(ComplexMatrix A, const std::vector<Complex>& b);

/// inv(D) of a diagonal D given by its entries: each entry is its own pivot under
/// the pivot rule, with the tolerance ||D||_F · 2^-52.
Pivoted<std::vector<Complex>> invert_diagonal(const std::vector<Complex>& D);

}  // namespace orv
