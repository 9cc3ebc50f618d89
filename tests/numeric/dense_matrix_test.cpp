// The facility's dense complex matrices: products and sums with their size
// checks, the inversion and the solve checked by their residuals, and the pivot
// rule on singular matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "runtime/failure.h"
#include "numeric/matrix_ops.h"
#include "numeric/pivot_rule.h"
#include "numeric/dense_factorization.h"
#include "support/fake_platform.h"

namespace orv {
namespace {

using test::failure_of;

// Draws every part uniformly from [-1, 1) with a seeded generator, so each seed gives the same
// matrix on every run; rows and columns run from 1, as at() takes them, and the name is what a
// failure report shows for the operand.
ComplexMatrix random_matrix(long n, unsigned seed, const char* name) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  ComplexMatrix A = ComplexMatrix::zeros(n, n, name);
  for (long i = 1; i <= n; ++i)
    for (long j = 1; j <= n; ++j) A.at(i, j) = Complex(value(random), value(random));
  return A;
}

// ||A·X − I|| / (||A||·||X|| + 1), free of the matrices' scale.
double inverse_residual(const ComplexMatrix& A, const ComplexMatrix& X) {
  // Subtracting 1 on the diagonal turns A·X into A·X − I; the +1 below keeps the quotient finite
  // when either norm is 0. For n = 1, A = [a] and X = [1/a] leave only rounding over |a|·|1/a| + 1
  // = 2.
  ComplexMatrix R = matrix_product(A, X);
  for (long i = 1; i <= A.rows(); ++i) R.at(i, i) -= 1.0;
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
  // The squared moduli of the three entries set: |1+j|² = 2, 2² = 4, |j|² = 1.
  EXPECT_DOUBLE_EQ(frobenius_norm(A), std::sqrt(2.0 + 4.0 + 1.0));
}

// Each call breaks one shape rule: 2x3 times 2x2 has inner sizes 3 and 2, a sum needs equal
// shapes, inversion a square, and a 2x2 solve two entries; indices run from 1, so row 3 and column
// 0 are both outside.
TEST(DenseMatrix, SizeAndIndexFailures) {
  const ComplexMatrix A = ComplexMatrix::zeros(2, 3, "A");
  const ComplexMatrix B = ComplexMatrix::zeros(2, 2, "B");
  EXPECT_EQ(failure_of([&] { matrix_product(A, B); }), msg::kNotSameSize);
  EXPECT_EQ(failure_of([&] { matrix_sum(A, B); }), msg::kNotSameSize);
  EXPECT_EQ(failure_of([&] { invert(A); }), msg::kNotSameSize);
  EXPECT_EQ(failure_of([&] { solve(B, std::vector<Complex>(3)); }), msg::kNotSameSize);
  EXPECT_EQ(failure_of([&] { A.at(3, 1); }), msg::kIndexOutOfRange);
  EXPECT_EQ(failure_of([&] { A.at(1, 0); }), msg::kIndexOutOfRange);
  bool thrown = false;
  try {
    A.at(2, 4);
  } catch (const RuntimeFailure& failure) {
    thrown = true;
    // The report names the operand and its size, so a maintainer can find which matrix was
    // indexed.
    EXPECT_NE(failure.report().find("operand A [2 x 3]"), std::string::npos) << failure.report();
  }
  EXPECT_TRUE(thrown) << "element (2, 4) of a 2 x 3 matrix";
}

TEST(DenseMatrix, InverseAndSolveResiduals) {
  // The seed moves with n, so each size gets its own draw; 40 takes the elimination well past the
  // small cases.
  for (long n : {1L, 2L, 7L, 40L}) {
    SCOPED_TRACE(n);
    const ComplexMatrix A = random_matrix(n, 11u + static_cast<unsigned>(n), "A");
    const Pivoted<ComplexMatrix> X = invert(A);
    EXPECT_LT(inverse_residual(A, X.value), 1e-13);
    EXPECT_FALSE(X.singular) << "a well-conditioned matrix gives no warning";

    std::vector<Complex> b(static_cast<size_t>(n));
    // Entry i is (i+1) − j·0.5i, e.g. b[2] = 3 − j1, so no two entries are equal.
    for (long i = 0; i < n; ++i) b[static_cast<size_t>(i)] = Complex(double(i + 1), -0.5 * double(i));
    const Pivoted<std::vector<Complex>> x = solve(A, b);
    EXPECT_FALSE(x.singular);
    for (long i = 1; i <= n; ++i) {
      Complex Ax = 0.0;
      for (long j = 1; j <= n; ++j) Ax += A.at(i, j) * x.value[static_cast<size_t>(j - 1)];
      // The bound is relative to 1 + |b_i|, so larger entries of b are allowed proportionally more
      // rounding.
      EXPECT_LT(std::abs(Ax - b[static_cast<size_t>(i - 1)]), 1e-12 * (1.0 + std::abs(b[static_cast<size_t>(i - 1)])));
    }
  }
}

// The kept factors answer many right-hand sides: each column of inv(A) from them
// equals Gauss-Jordan's, and entries asked by place come from those columns.
TEST(DenseFactorization, ColumnsAndEntriesEqualTheInverse) {
  const long n = 12;
  const ComplexMatrix A = random_matrix(n, 5u, "A");
  const ComplexMatrix X = invert(A).value;
  // Factored once; every column and entry below is answered from these kept factors against the
  // Gauss-Jordan inverse X.
  const DenseFactorization factors(A);
  EXPECT_EQ(factors.order(), n);
  for (long j = 1; j <= n; ++j) {
    const std::vector<Complex> column = factors.inverse_column(j);
    for (long i = 1; i <= n; ++i) EXPECT_LT(std::abs(column[i - 1] - X.at(i, j)), 1e-12) << i << "," << j;
  }
  // The corners and a repeated place: each place asked gets its own answer in the order given,
  // duplicates included.
  const std::vector<Place> places = {{3, 3}, {1, 12}, {12, 1}, {3, 3}};
  const std::vector<Complex> entries = factors.inverse_entries(places);
  for (size_t p = 0; p < places.size(); ++p) {
    EXPECT_LT(std::abs(entries[p] - X.at(places[p].first, places[p].second)), 1e-12);
  }
  // Order 12 has no column 13, and a solve needs 12 entries, not 3.
  EXPECT_EQ(failure_of([&] { factors.inverse_column(13); }), msg::kIndexOutOfRange);
  EXPECT_EQ(failure_of([&] { factors.solve(std::vector<Complex>(3)); }), msg::kNotSameSize);

  // The entries of a matrix given place by place are summed in order.
  MatrixEntries Y;
  Y.n = 2;
  // Places given twice add up: (1,1) becomes 2 + j and (2,2) becomes 1 + 1 = 2; the determinant is
  // (2+j)·2 − 1 = 3 + 2j.
  Y.entries = {{1, 1, 2.0}, {1, 2, -1.0}, {2, 1, -1.0}, {2, 2, 1.0}, {2, 2, 1.0}, {1, 1, Complex(0, 1)}};
  const std::unique_ptr<Factorization> dense = factor_dense(Y);
  // [2+j -1; -1 2]·x = [1; 0]: x = [2; 1] / (3 + 2j)
  const std::vector<Complex> x = dense->solve({1.0, 0.0});
  EXPECT_LT(std::abs(x[0] - 2.0 / Complex(3, 2)), 1e-15);
  EXPECT_LT(std::abs(x[1] - 1.0 / Complex(3, 2)), 1e-15);
}

TEST(DenseMatrix, PivotsNeedRowInterchanges) {
  // [0 1; 1 0] has a zero in its first pivot place: only a row interchange
  // inverts it, to itself.
  ComplexMatrix A = ComplexMatrix::zeros(2, 2, "A");
  // With 2j below, the inverse is [0, −j0.5; 1, 0]: det = −2j, and (1,2) = −1/det = 1/(2j) =
  // −j0.5.
  A.at(1, 2) = 1.0, A.at(2, 1) = Complex(0, 2);
  const ComplexMatrix X = invert(A).value;
  EXPECT_EQ(X.at(1, 1), Complex(0, 0));
  EXPECT_EQ(X.at(1, 2), Complex(0, -0.5));
  EXPECT_EQ(X.at(2, 1), Complex(1, 0));
  // Row 1 gives x2 = 3 directly; row 2 gives 2j·x1 = 4j, so x1 = 2.
  const std::vector<Complex> x = solve(A, {Complex(3, 0), Complex(0, 4)}).value;
  EXPECT_EQ(x[0], Complex(2, 0));
  EXPECT_EQ(x[1], Complex(3, 0));
}

TEST(PivotRule, SingularMatricesReportAndStayFinite) {
  // Rank one: the second pivot is exactly 0 and becomes 2^-52.
  ComplexMatrix A = ComplexMatrix::zeros(2, 2, "A");
  A.at(1, 1) = 1.0, A.at(1, 2) = 1.0, A.at(2, 1) = 1.0, A.at(2, 2) = 1.0;
  // A singular matrix still yields a value; only the flag tells the caller the pivot was replaced.
  const Pivoted<ComplexMatrix> X = invert(A);
  EXPECT_TRUE(X.singular);
  EXPECT_DOUBLE_EQ(X.value.at(2, 2).real(), std::ldexp(1.0, 52));
  EXPECT_TRUE(std::isfinite(X.value.at(1, 1).real()));

  const Pivoted<std::vector<Complex>> x = solve(A, {1.0, 2.0});
  EXPECT_TRUE(x.singular);
  EXPECT_DOUBLE_EQ(x.value[1].real(), std::ldexp(1.0, 52));  // (2 - 1) / 2^-52

  // The zero matrix: tolerance 0, every pivot at it.
  EXPECT_TRUE(invert(ComplexMatrix::zeros(3, 3, "Z")).singular);
}

TEST(PivotRule, ToleranceAndReplacement) {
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
      {Complex(0.8, -0.8), 0x1p52, Complex(0.8, -0.8), false, "both parts at or below the tolerance 1, |p| above it"},
      {Complex(0.7, 0.7), 0x1p52, Complex(0.7, 0.7), true, "both parts and |p| below the tolerance 1"},
      {Complex(-1.0, 0), 0x1p52, Complex(-1.0, 0), true, "|p| at the tolerance 1"},
      {Complex(0, std::nextafter(1.0, 2.0)), 0x1p52, Complex(0, std::nextafter(1.0, 2.0)), false,
       "one part just above the tolerance 1"},
      {Complex(-0x1.8p-53, 0x1.8p-53), 0.5, Complex(-0x1.8p-53, 0x1.8p-53), false,
       "both parts below 2^-52, |p| above it and above the tolerance: kept"},
      {Complex(-0x1.6p-53, 0x1.6p-53), 1.0, Complex(-0x1p-52, 0), true, "both parts and |p| below 2^-52"},
  };
  // As the table shows, a pivot warns when |p| is at or below norm·2^-52, and is replaced by
  // ±2^-52 with the sign of its real part only when |p| is below 2^-52. Norm 1e3 gives a tolerance
  // near 2.2e-13, so 1e-14 warns but stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh rule for each case, so warned() reflects that one pivot alone.
    PivotRule rule(c.norm);
    EXPECT_EQ(rule.apply(c.pivot), c.expected);
    EXPECT_EQ(rule.warned(), c.warns);
  }
}

TEST(DenseMatrix, DiagonalInverseEntryByEntry) {
  // Each entry is inverted alone: 1/(j0.1) = −j10, 1/0.5 = 2, 1/(−j4) = j0.25.
  const Pivoted<std::vector<Complex>> y = invert_diagonal({Complex(0, 0.1), Complex(0.5, 0), Complex(0, -4)});
  EXPECT_FALSE(y.singular);
  EXPECT_NEAR(y.value[0].imag(), -10.0, 1e-12);
  EXPECT_EQ(y.value[1], Complex(2, 0));
  EXPECT_NEAR(y.value[2].imag(), 0.25, 1e-15);

  // A zero entry warns and counts as 2^-52: a real admittance of 2^52.
  const Pivoted<std::vector<Complex>> z = invert_diagonal({Complex(0, 0.1), Complex(0, 0)});
  EXPECT_TRUE(z.singular);
  // The zero is taken as +2^-52, giving a real 2^52, and the result is flagged singular while
  // staying finite.
  EXPECT_EQ(z.value[1], Complex(std::ldexp(1.0, 52), 0));
}

}  // namespace
}  // namespace orv
