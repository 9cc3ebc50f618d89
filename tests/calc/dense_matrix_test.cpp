// The facility's dense complex matrices: products and sums with their size
// checks, the inversion and the solve checked by their residuals, and the pivot
// rule on singular matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/failure.h"
#include "numeric/matrix_ops.h"
#include "numeric/pivot_rule.h"
#include "support/fake_platform.h"

namespace orv {
namespace {

using test::failure_of;
using test::FakeSession;

// Builds an n × n matrix whose entries have real and imaginary parts drawn uniformly from [-1, 1);
// a fixed seed gives the same matrix on every run.
ComplexMatrix random_matrix(long n, unsigned seed, const char* name) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  ComplexMatrix A = ComplexMatrix::zeros(n, n, name);
  // Rows and columns are indexed from 1 to n, as everywhere in ComplexMatrix; index 0 is out of
  // range.
  for (long i = 1; i <= n; ++i)
    for (long j = 1; j <= n; ++j) A.at(i, j) = Complex(value(random), value(random));
  return A;
}

// ||A·X − I|| / (||A||·||X|| + 1), free of the matrices' scale.
double inverse_residual(const ComplexMatrix& A, const ComplexMatrix& X) {
  ComplexMatrix R = matrix_product(A, X);
  // Subtracts the identity in place, so R becomes A·X − I, which is zero for an exact inverse.
  for (long i = 1; i <= A.rows(); ++i) R.at(i, i) -= 1.0;
  // The + 1 keeps the denominator at least 1, so a zero or tiny matrix cannot divide by zero.
  return frobenius_norm(R) / (frobenius_norm(A) * frobenius_norm(X) + 1.0);
}

TEST(DenseMatrix, ProductSumAndTransposeByHand) {
  ComplexMatrix A = ComplexMatrix::zeros(2, 3, "A");
  A.at(1, 1) = Complex(1, 1), A.at(1, 2) = 2.0, A.at(2, 3) = Complex(0, 1);
  ComplexMatrix B = transpose(A);  // no conjugation: B(1,1) stays 1 + j
  EXPECT_EQ(B.rows(), 3);
  EXPECT_EQ(B.at(1, 1), Complex(1, 1));
  EXPECT_EQ(B.at(3, 2), Complex(0, 1));
  // A·Aᵀ = [(1+j)² + 4, 0; 0, j²] = [4 + 2j, 0; 0, -1]
  const ComplexMatrix P = matrix_product(A, B);
  EXPECT_EQ(P.at(1, 1), Complex(4, 2));
  EXPECT_EQ(P.at(1, 2), Complex(0, 0));
  EXPECT_EQ(P.at(2, 2), Complex(-1, 0));
  const ComplexMatrix S = matrix_sum(P, P);
  EXPECT_EQ(S.at(1, 1), Complex(8, 4));
  // 7 is |1 + j|² + |2|² + |j|² = 2 + 4 + 1.
  EXPECT_DOUBLE_EQ(frobenius_norm(A), std::sqrt(2.0 + 4.0 + 1.0));
}

TEST(DenseMatrix, SizeAndIndexFailures) {
  const ComplexMatrix A = ComplexMatrix::zeros(2, 3, "A");
  const ComplexMatrix B = ComplexMatrix::zeros(2, 2, "B");
  // A has 3 columns but B has 2 rows, so the product is refused.
  EXPECT_EQ(failure_of([&] { matrix_product(A, B); }), msg::kNotSameSize);
  EXPECT_EQ(failure_of([&] { matrix_sum(A, B); }), msg::kNotSameSize);
  // invert needs a square matrix, and A is 2 × 3.
  EXPECT_EQ(failure_of([&] { invert(A); }), msg::kNotSameSize);
  // The right-hand side has 3 entries against B's 2 rows.
  EXPECT_EQ(failure_of([&] { solve(B, std::vector<Complex>(3)); }), msg::kNotSameSize);
  EXPECT_EQ(failure_of([&] { A.at(3, 1); }), msg::kIndexOutOfRange);
  // Column 0 lies below the first index, 1.
  EXPECT_EQ(failure_of([&] { A.at(1, 0); }), msg::kIndexOutOfRange);
  try {
    A.at(2, 4);
  } catch (const RuntimeFailure& failure) {
    // The failure report names the operand and its size, here "A" and 2 × 3.
    EXPECT_NE(failure.report().find("operand A [2 x 3]"), std::string::npos) << failure.report();
  }
}

TEST(DenseMatrix, InverseAndSolveResiduals) {
  FakeSession f;
  for (long n : {1L, 2L, 7L, 40L}) {
    SCOPED_TRACE(n);
    // The seed 11 + n gives each size its own repeatable matrix, e.g. seed 51 for n = 40.
    const ComplexMatrix A = random_matrix(n, 11u + static_cast<unsigned>(n), "A");
    const ComplexMatrix X = invert(A);
    EXPECT_LT(inverse_residual(A, X), 1e-13);

    std::vector<Complex> b(static_cast<size_t>(n));
    // b holds (i + 1) − 0.5·i·j, e.g. b[2] = 3 − j; the vector is indexed from 0, the matrix from
    // 1.
    for (long i = 0; i < n; ++i) b[static_cast<size_t>(i)] = Complex(double(i + 1), -0.5 * double(i));
    const std::vector<Complex> x = solve(A, b);
    for (long i = 1; i <= n; ++i) {
      Complex Ax = 0.0;
      for (long j = 1; j <= n; ++j) Ax += A.at(i, j) * x[static_cast<size_t>(j - 1)];
      // The residual of row i is allowed to grow with |b_i|, so a large right-hand side does not
      // fail on rounding alone.
      EXPECT_LT(std::abs(Ax - b[static_cast<size_t>(i - 1)]), 1e-12 * (1.0 + std::abs(b[static_cast<size_t>(i - 1)])));
    }
  }
  // FakeSession captures what the pivot rule would print on the console's error stream.
  EXPECT_EQ(f.console.err, "") << "a well-conditioned matrix gives no warning";
}

TEST(DenseMatrix, PivotsNeedRowInterchanges) {
  // [0 1; 1 0] has a zero in its first pivot place: only a row interchange
  // inverts it, to itself.
  ComplexMatrix A = ComplexMatrix::zeros(2, 2, "A");
  // A = [0 1; 2j 0] has determinant −2j, so its inverse is [0 −0.5j; 1 0]; x = A⁻¹·(3, 4j) gives
  // x₁ = −0.5j·4j = 2 and x₂ = 3.
  A.at(1, 2) = 1.0, A.at(2, 1) = Complex(0, 2);
  const ComplexMatrix X = invert(A);
  EXPECT_EQ(X.at(1, 1), Complex(0, 0));
  EXPECT_EQ(X.at(1, 2), Complex(0, -0.5));
  EXPECT_EQ(X.at(2, 1), Complex(1, 0));
  const std::vector<Complex> x = solve(A, {Complex(3, 0), Complex(0, 4)});
  EXPECT_EQ(x[0], Complex(2, 0));
  EXPECT_EQ(x[1], Complex(3, 0));
}

TEST(PivotRule, SingularMatricesWarnOnceAndStayFinite) {
  FakeSession f;
  // Rank one: the second pivot is exactly 0 and becomes 2^-52.
  ComplexMatrix A = ComplexMatrix::zeros(2, 2, "A");
  A.at(1, 1) = 1.0, A.at(1, 2) = 1.0, A.at(2, 1) = 1.0, A.at(2, 2) = 1.0;
  const ComplexMatrix X = invert(A);
  EXPECT_EQ(f.console.err, "Warning: Singular: result may be inaccurate\n\a");
  // Elimination leaves 0 in the second pivot place; it becomes 2^-52, so X(2,2) = 1 / 2^-52 =
  // 2^52.
  EXPECT_DOUBLE_EQ(X.at(2, 2).real(), std::ldexp(1.0, 52));
  EXPECT_TRUE(std::isfinite(X.at(1, 1).real()));

  f.console.err.clear();
  const std::vector<Complex> x = solve(A, {1.0, 2.0});
  EXPECT_EQ(f.console.err, "Warning: Singular: result may be inaccurate\n\a");
  EXPECT_DOUBLE_EQ(x[1].real(), std::ldexp(1.0, 52));  // (2 - 1) / 2^-52

  // The zero matrix: tolerance 0, every pivot warns but the warning comes once.
  f.console.err.clear();
  // Only the warning is checked; the result is discarded.
  invert(ComplexMatrix::zeros(3, 3, "Z"));
  EXPECT_EQ(f.console.err, "Warning: Singular: result may be inaccurate\n\a");
}

TEST(PivotRule, ToleranceAndReplacement) {
  FakeSession f;
  struct Case {
    Complex pivot;
    double norm;
    Complex expected;
    bool warns;
    const char* why;
  } cases[] = {
      {Complex(1e-3, 0), 1.0, Complex(1e-3, 0), false, "well above the tolerance"},
      {Complex(1e-14, 0), 1e3, Complex(1e-14, 0), true, "below ||A|| * 2^-52 but above 2^-52: warns, kept"},
      {Complex(0, 0), 1.0, Complex(0x1p-52, 0), true, "zero becomes +2^-52"},
      {Complex(-1e-18, 1e-18), 1.0, Complex(-0x1p-52, 0), true, "the sign of the real part"},
      {Complex(0x1p-52, 0), 1.0, Complex(0x1p-52, 0), true, "2^-52 itself is at the tolerance, not below 2^-52"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    f.console.err.clear();
    // The rule takes the matrix norm; the cases show a warning for any pivot at or below norm ·
    // 2^-52, and a replacement only below 2^-52.
    PivotRule rule(c.norm);
    // With norm 1e3 the tolerance is about 2.2e-13, so 1e-14 warns but stays, being above 2^-52 ≈
    // 2.2e-16.
    EXPECT_EQ(rule.apply(c.pivot), c.expected);
    EXPECT_EQ(rule.warned(), c.warns);
    // The warned flag and the console text must agree case by case.
    EXPECT_EQ(!f.console.err.empty(), c.warns);
  }
}

TEST(DenseMatrix, DiagonalInverseEntryByEntry) {
  FakeSession f;
  // Entry by entry: 1/(0.1j) = −10j, 1/0.5 = 2, 1/(−4j) = 0.25j; 0.1 is not exact in binary, hence
  // EXPECT_NEAR.
  const std::vector<Complex> y = invert_diagonal({Complex(0, 0.1), Complex(0.5, 0), Complex(0, -4)});
  EXPECT_EQ(f.console.err, "");
  EXPECT_NEAR(y[0].imag(), -10.0, 1e-12);
  EXPECT_EQ(y[1], Complex(2, 0));
  EXPECT_NEAR(y[2].imag(), 0.25, 1e-15);

  // A zero entry warns and counts as 2^-52: a real admittance of 2^52.
  const std::vector<Complex> z = invert_diagonal({Complex(0, 0.1), Complex(0, 0)});
  EXPECT_EQ(f.console.err, "Warning: Singular: result may be inaccurate\n\a");
  EXPECT_EQ(z[1], Complex(std::ldexp(1.0, 52), 0));
}

}  // namespace
}  // namespace orv
