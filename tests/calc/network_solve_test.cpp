// The network solve against the dense equations it stands for, computed with
// the facility's own dense matrices from the incidence matrix written out: the
// solve, the columns of ZS = inv(Y) and its entries on the pattern of Y.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/network_solve.h"
#include "numeric/matrix_ops.h"
#include "support/calc_network.h"

namespace orv {
namespace {

using test::FakeSession;
using test::load_records;

// Branch 3 out of service leaves node 5 touching nothing in service (ground tie
// 0 + j1); branch 4 has both ends at node 3 (only its -1 entry); branch 2 has
// two circuits.
const char* const kMixedNetwork =
    "B 1 1 2 1 0.010 0.100 A\n"
    "B 2 2 3 2 0.020 0.300 B\n"
    "B 3 3 5 0 0.010 0.100 C\n"
    "B 4 3 3 1 0.000 0.500 D\n"
    "B 5 1 4 1 0.005 0.050 E\n"
    "B 6 4 3 1 0.010 0.200 F\n"
    "N 1 1.0 0.0 ONE\n";

struct Dense {
  ComplexMatrix C, ZB, ZN;
};

// C, ZB and ZN as the dense matrices they describe.
Dense dense_model(const NetworkModel& m) {
  const long n = m.node_count(), b = m.branch_count();
  Dense d{ComplexMatrix::zeros(n, b, "C"), ComplexMatrix::zeros(b, b, "ZB"), ComplexMatrix::zeros(n, n, "ZN")};
  for (long j = 1; j <= b; ++j) {
    const IncidenceColumn& column = m.C[static_cast<size_t>(j - 1)];
    if (column.sending_row) d.C.at(column.sending_row, j) = 1.0;
    if (column.receiving_row) d.C.at(column.receiving_row, j) = -1.0;
    d.ZB.at(j, j) = m.ZB[static_cast<size_t>(j - 1)];
  }
  for (long k = 1; k <= n; ++k) d.ZN.at(k, k) = m.ZN[static_cast<size_t>(k - 1)];
  return d;
}

ComplexMatrix column(const std::vector<Complex>& values) {
  ComplexMatrix v = ComplexMatrix::zeros(static_cast<long>(values.size()), 1, "v");
  for (size_t i = 0; i < values.size(); ++i) v.at(static_cast<long>(i) + 1, 1) = values[i];
  return v;
}

TEST(NetworkSolve, EqualsTheDenseEquations) {
  FakeSession f;
  load_records(f, kMixedNetwork);
  NetworkModel& m = f.s.model;
  ASSERT_EQ(m.node_count(), 5);
  EXPECT_EQ(m.ZN[m.node_row(5) - 1], Complex(0, 1)) << "node 5 touches no branch in service";
  tie_to_ground(m, 1);
  const std::vector<Complex> g = {Complex(0, 1), Complex(0.2, -0.3), 0.0, Complex(0, -0.7), Complex(0.1, 0)};

  const Dense d = dense_model(m);
  const ComplexMatrix invZB = invert(d.ZB).value;
  const ComplexMatrix Y = matrix_sum(d.ZN, matrix_product(matrix_product(d.C, invZB), transpose(d.C)));
  const ComplexMatrix ZS = invert(Y).value;
  const ComplexMatrix e = matrix_product(ZS, column(g));
  const ComplexMatrix f_dense = matrix_product(invZB, matrix_product(transpose(d.C), e));

  const NetworkFactor factor(m);
  const NetworkSolution x = factor.solve(g);
  for (long k = 1; k <= 5; ++k) EXPECT_LT(std::abs(x.e[k - 1] - e.at(k, 1)), 1e-12) << "node " << k;
  for (long j = 1; j <= 6; ++j) EXPECT_LT(std::abs(x.f[j - 1] - f_dense.at(j, 1)), 1e-12) << "branch " << j;
  EXPECT_EQ(x.f[2], Complex(0, 0)) << "a branch out of service carries nothing";
  EXPECT_FALSE(x.warnings.any());

  for (int j = 1; j <= 5; ++j) {
    const std::vector<Complex> column_j = factor.impedance_column(j);
    for (long i = 1; i <= 5; ++i) EXPECT_LT(std::abs(column_j[i - 1] - ZS.at(i, j)), 1e-12) << i << "," << j;
  }
  const PatternImpedances pattern = factor.pattern_impedances();
  for (long k = 1; k <= 5; ++k) EXPECT_LT(std::abs(pattern.diagonal[k - 1] - ZS.at(k, k)), 1e-12) << "node " << k;
  for (size_t i = 0; i < m.C.size(); ++i) {
    const IncidenceColumn& ends = m.C[i];
    if (ends.sending_row && ends.receiving_row) {
      EXPECT_LT(std::abs(pattern.between[i] - ZS.at(ends.sending_row, ends.receiving_row)), 1e-12) << "branch " << i + 1;
    } else {
      EXPECT_EQ(pattern.between[i], Complex(0, 0)) << "branch " << i + 1 << " has no two ends";
    }
  }
}

TEST(NetworkSolve, UngroundedPartWarnsAndFinishes) {
  FakeSession f;
  // Nodes 3 and 4 are joined to each other only: no path to the tie at node 1.
  load_records(f, "B 1 1 2 1 0 0.1 A\nB 2 3 4 1 0 0.1 B\nN 1 0 0 X\n");
  tie_to_ground(f.s.model, 1);
  const NetworkSolution x = solve_network(f.s.model, {0.0, Complex(0, -1), 0.0, 0.0});
  EXPECT_TRUE(x.warnings.nodal);
  EXPECT_FALSE(x.warnings.branches);
  EXPECT_NEAR(x.f[0].imag(), 1.0, 1e-9);
  EXPECT_TRUE(std::isfinite(x.f[1].imag()));
  print_solve_warnings(f.s, x.warnings);
  EXPECT_EQ(f.console.err, "Warning: Singular: result may be inaccurate\n\a");
}

TEST(NetworkSolve, InjectionsOfTheWrongSizeFail) {
  FakeSession f;
  load_records(f, "B 1 1 2 1 0 0.1 A\nN 1 0 0 X\n");
  EXPECT_EQ(test::failure_of([&] { solve_network(f.s.model, {0.0}); }), msg::kNotSameSize);
}

}  // namespace
}  // namespace orv
