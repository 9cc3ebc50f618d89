// The sparse factorization against the dense one, the reference: the compressed
// form by hand, then solves, columns of inv(Y) and selected inverse entries on
// generated network matrices of several hundred rows, and the pivot rule on
// singular ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "numeric/dense_factorization.h"
#include "numeric/minimum_degree.h"
#include "numeric/pivot_rule.h"
#include "numeric/sparse_factorization.h"
#include "runtime/failure.h"
#include "support/fake_platform.h"
#include "support/relative_error.h"

namespace orv {
namespace {

using test::failure_of;
using test::relative_error;

TEST(SparseCompress, SumsEachPlaceInOrderAndSortsTheRows) {
  MatrixEntries Y;
  Y.n = 3;
  Y.entries = {{3, 1, 2.0}, {1, 1, Complex(0, 1)}, {3, 1, Complex(0, -1)}, {2, 2, -0.0}, {1, 3, 5.0}, {1, 1, 1.0}};
  const SparseMatrix A = compress(Y);
  EXPECT_EQ(A.p, (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(A.i, (std::vector<int>{0, 2, 1, 0})) << "rows ascending in each column";
  EXPECT_EQ(A.x[0], Complex(1, 1));
  EXPECT_EQ(A.x[1], Complex(2, -1));
  EXPECT_EQ(A.x[2], Complex(0, 0)) << "a place given keeps its entry, a zero sum included";
  EXPECT_FALSE(std::signbit(A.x[2].real())) << "0 + (-0) as the dense assembly adds into a zero";
  EXPECT_DOUBLE_EQ(frobenius_norm(A), std::sqrt(2.0 + 5.0 + 25.0));

  Y.entries.push_back({4, 1, 1.0});
  EXPECT_EQ(failure_of([&] { compress(Y); }), msg::kIndexOutOfRange);
}

TEST(SparseCompress, ColumnOfManyEntriesSortedStably) {
  // Column 1 of a star: 81 entries given from the last row up, every row but
  // the first twice.
  MatrixEntries Y;
  Y.n = 41;
  for (long i = 41; i >= 1; --i) Y.entries.push_back({i, 1, Complex(static_cast<double>(i), 0)});
  for (long i = 41; i >= 2; --i) Y.entries.push_back({i, 1, Complex(0, static_cast<double>(i))});
  const SparseMatrix A = compress(Y);
  ASSERT_EQ(A.p[1], 41);
  for (int k = 0; k < 41; ++k) {
    EXPECT_EQ(A.i[static_cast<size_t>(k)], k);
    EXPECT_EQ(A.x[static_cast<size_t>(k)], Complex(k + 1, k ? k + 1 : 0));
  }
}

// A network matrix Y = ZN + C·inv(ZB)·Cᵀ of n nodes, written as entries: a ring
// with random chords, parallel branches, branches with both ends at one node,
// ties to ground of both signs (generators -j/x, a reference tie +j10000) and
// isolated nodes (+j1). Every part is tied to ground.
MatrixEntries network_matrix(int n, unsigned seed, bool resistances) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> node(1, n - 20);  // the last 20 stay isolated
  MatrixEntries Y;
  Y.n = n;
  auto branch = [&](long s, long r) {
    const double x = 0.01 + 0.3 * unit(random);
    const Complex y = 1.0 / Complex(resistances ? x * unit(random) / 3 : 0.0, x);
    Y.entries.push_back({s, s, y});
    if (s == r) return;  // both ends at one node: its diagonal alone
    Y.entries.push_back({r, r, y});
    Y.entries.push_back({s, r, -y});
    Y.entries.push_back({r, s, -y});
  };
  for (int k = 1; k < n - 20; ++k) branch(k, k + 1);
  for (int c = 0; c < n / 2; ++c) branch(node(random), node(random));
  for (int k = 1; k < n - 20; k += 37) branch(k, k + 1);  // parallel to the ring
  for (int k = 5; k < n - 20; k += 61) branch(k, k);
  for (int k = 1; k <= n; ++k) {
    Complex tie{};
    if (k > n - 20) tie = Complex(0, 1);
    else if (k == n / 3) tie = Complex(0, 10000);
    else if (k % 29 == 0) tie = Complex(0, -1.0 / (0.1 + unit(random)));
    Y.entries.push_back({k, k, tie});
  }
  return Y;
}

TEST(SparseFactorization, EqualsTheDenseOnNetworkMatrices) {
  struct Case {
    int n;
    unsigned seed;
    bool resistances;
    const char* why;
  } cases[] = {
      {300, 1, true, "R + jX branches and ties of both signs"},
      {500, 2, false, "reactances only, as the DC power flow solves"},
      {400, 3, true, "another draw of chords"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const MatrixEntries Y = network_matrix(c.n, c.seed, c.resistances);
    const std::unique_ptr<Factorization> sparse = factor_sparse(Y);
    const std::unique_ptr<Factorization> dense = factor_dense(Y);
    EXPECT_EQ(sparse->order(), c.n);
    EXPECT_FALSE(sparse->singular());
    EXPECT_FALSE(dense->singular());

    std::mt19937 random(c.seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<Complex> b(static_cast<size_t>(c.n));
    for (Complex& v : b) v = Complex(value(random), value(random));
    EXPECT_LT(relative_error(sparse->solve(b), dense->solve(b)), 1e-10);
    for (long j : {1L, static_cast<long>(c.n / 3), static_cast<long>(c.n)}) {
      EXPECT_LT(relative_error(sparse->inverse_column(j), dense->inverse_column(j)), 1e-10) << "column " << j;
    }

    // The diagonal and every place of Y, and one place off its pattern.
    std::vector<Place> places;
    for (long k = 1; k <= c.n; ++k) places.emplace_back(k, k);
    for (const MatrixEntry& entry : Y.entries) {
      if (entry.i != entry.j) places.emplace_back(entry.i, entry.j);
    }
    places.emplace_back(2, static_cast<long>(c.n / 2));
    EXPECT_LT(relative_error(sparse->inverse_entries(places), dense->inverse_entries(places)), 1e-10);
  }
}

TEST(SparseFactorization, SelectedInverseCoversTheWholeFactorPattern) {
  // Every place of L + Lᵀ, fill included, answered from the recurrence: each
  // against the dense column.
  const MatrixEntries Y = network_matrix(200, 4, true);
  const SparseMatrix A = compress(Y);
  const SymbolicLDL S = analyse_ldl(A, elimination_order(A));
  const NumericLDL F = factor_ldl(A, S);
  const SelectedInverse Z = selected_inverse(S, F);
  const std::unique_ptr<Factorization> reference = factor_dense(Y);
  double error = 0.0, size = 0.0;
  for (int j = 0; j < A.n; ++j) {
    const std::vector<Complex> column = reference->inverse_column(S.P[static_cast<size_t>(j)] + 1);
    error = std::max(error, std::abs(Z.diagonal[static_cast<size_t>(j)] - column[static_cast<size_t>(S.P[static_cast<size_t>(j)])]));
    size = std::max(size, std::abs(Z.diagonal[static_cast<size_t>(j)]));
    for (int q = S.Lp[static_cast<size_t>(j)]; q < S.Lp[static_cast<size_t>(j) + 1]; ++q) {
      const int i = S.P[static_cast<size_t>(F.Li[static_cast<size_t>(q)])];
      error = std::max(error, std::abs(Z.Zx[static_cast<size_t>(q)] - column[static_cast<size_t>(i)]));
    }
  }
  EXPECT_LT(error / size, 1e-10);
  EXPECT_GT(F.Li.size(), Y.entries.size() / 4) << "the factor has fill beyond Y's pattern";
}

// Shows that the build's own minimum-degree order, which a build without AMD
// takes, factors as AMD's does: the same solution to rounding, and a fill close
// to AMD's.
TEST(SparseFactorization, OwnMinimumDegreeOrderFactorsLikeAmd) {
  for (const unsigned seed : {6u, 7u}) {
    SCOPED_TRACE(seed);
    const MatrixEntries Y = network_matrix(600, seed, seed == 6u);
    const SparseMatrix A = compress(Y);
    const SymbolicLDL own = analyse_ldl(A, elimination_order(A, minimum_degree_order(A.n, A.p, A.i)));
    const SymbolicLDL reference = analyse_ldl(A, elimination_order(A));
    const NumericLDL F = factor_ldl(A, own);
    EXPECT_FALSE(F.singular);
    std::vector<Complex> b(static_cast<size_t>(A.n)), x;
    for (size_t k = 0; k < b.size(); ++k) b[k] = Complex(std::cos(double(k)), std::sin(3.0 * double(k)));
    x = b;
    solve_ldl(own, F, x);
    EXPECT_LT(relative_error(x, factor_dense(Y)->solve(b)), 1e-10);
    EXPECT_LE(own.Lp.back(), reference.Lp.back() + reference.Lp.back() / 4) << "entries of L";
  }
}

TEST(SparseFactorization, ReferenceTieComesLast) {
  const MatrixEntries Y = network_matrix(300, 5, false);
  const SparseMatrix A = compress(Y);
  const std::vector<int> P = elimination_order(A);
  std::vector<int> sorted = P;
  std::sort(sorted.begin(), sorted.end());
  for (int k = 0; k < A.n; ++k) ASSERT_EQ(sorted[static_cast<size_t>(k)], k) << "a permutation";
  // The +j tie (row 100) and the isolated +j1 rows (281..300) are the last 21.
  std::vector<int> tail(P.end() - 21, P.end());
  std::sort(tail.begin(), tail.end());
  EXPECT_EQ(tail.front(), 99);
  EXPECT_EQ(tail[1], 280);
  EXPECT_EQ(tail.back(), 299);
}

TEST(SparseFactorization, RowLastWhenItsSumKeepsAPositiveImaginaryPart) {
  // One row of entries (column 0 of a matrix of one row more), moved last when
  // the imaginary part of its sum is above 2^-26 of Σ |a|; here Σ |a| is about
  // 10 and Σ max(|Re a|, |Im a|) about 8.
  const double d = 0x1p-26;
  struct Case {
    std::vector<Complex> row;
    bool last;
    const char* why;
  } cases[] = {
      {{Complex(3, -4), Complex(-3, 4 + 7 * d)}, false, "7 * 2^-26: below 2^-26 of either size"},
      {{Complex(3, -4), Complex(-3, 4 + 9 * d)}, false, "9 * 2^-26: above 2^-26 of the larger parts, not of the sum of |a|"},
      {{Complex(3, -4), Complex(-3, 4 + 11 * d)}, true, "11 * 2^-26: above 2^-26 of the sum of |a|"},
      {{Complex(0, 1)}, true, "an isolated node's tie +j1"},
      {{Complex(0, -30), Complex(0, 20), Complex(0, 10 - d)}, false, "a tie of the other sign"},
      {{Complex(0, 0)}, false, "a zero row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SparseMatrix A;  // the other columns empty
    A.n = static_cast<int>(c.row.size()) + 1;
    A.p.assign(static_cast<size_t>(A.n) + 1, static_cast<int>(c.row.size()));
    A.p[0] = 0;
    for (size_t k = 0; k < c.row.size(); ++k) A.i.push_back(static_cast<int>(k));
    A.x = c.row;
    std::vector<int> natural(static_cast<size_t>(A.n));
    for (int k = 0; k < A.n; ++k) natural[static_cast<size_t>(k)] = k;
    EXPECT_EQ(elimination_order(A, natural).back() == 0, c.last);
  }
}

TEST(SparseFactorization, PivotRuleOnSingularMatrices) {
  // Two nodes joined with no ground: the second pivot is 0 and counts as 2^-52.
  MatrixEntries ring;
  ring.n = 2;
  ring.entries = {{1, 1, Complex(0, -10)}, {2, 2, Complex(0, -10)}, {1, 2, Complex(0, 10)}, {2, 1, Complex(0, 10)}};
  const std::unique_ptr<Factorization> sparse = factor_sparse(ring);
  EXPECT_TRUE(sparse->singular());
  const std::vector<Complex> x = sparse->solve({1.0, 0.0});
  const std::vector<Complex> reference = factor_dense(ring)->solve({1.0, 0.0});
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_TRUE(std::isfinite(x[k].real()) && std::isfinite(x[k].imag()));
    EXPECT_NEAR(std::abs(x[k]) / std::abs(reference[k]), 1.0, 1e-12) << "the same ±2^-52 pivot";
  }

  MatrixEntries zero;
  zero.n = 3;
  const std::unique_ptr<Factorization> empty = factor_sparse(zero);
  EXPECT_TRUE(empty->singular());
  EXPECT_EQ(empty->inverse_column(2)[1], Complex(1.0 / kEpsilon)) << "a zero pivot counts as +2^-52";
  EXPECT_EQ(empty->inverse_entries({{3, 3}, {1, 2}})[0], Complex(1.0 / kEpsilon));

  EXPECT_EQ(failure_of([&] { empty->solve({1.0}); }), msg::kNotSameSize);
  EXPECT_EQ(failure_of([&] { empty->inverse_column(4); }), msg::kIndexOutOfRange);
  EXPECT_EQ(failure_of([&] { empty->inverse_entries({{0, 1}}); }), msg::kIndexOutOfRange);
}

}  // namespace
}  // namespace orv
