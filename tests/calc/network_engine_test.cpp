// The engines of the network solve: the sparse factor against the dense
// facility on generated networks with the ties that the calculations write, the
// ground check on the branch graph, and the engine that an ungrounded group
// gets with its warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "calc/dc_power_flow.h"
#include "calc/line_outage_factors.h"
#include "calc/network_solve.h"
#include "calc/short_circuit_capacity.h"
#include "calc/voltage_distribution.h"
#include "numeric/matrix_ops.h"
#include "numeric/sparse_matrix.h"
#include "support/calc_network.h"
#include "support/generator_network.h"
#include "support/relative_error.h"

namespace orv {
namespace {

using test::FakeSession;
using test::load_records;
using test::relative_error;

// Record text of a network of about `nodes` nodes numbered from 101: a ring with
// random chords, every 40th branch doubled by a parallel one, a branch with both
// ends at one node every 50 nodes, a two-circuit branch every 7th, and branches
// out of service, one of them the only branch of node 100 + nodes + 1, which is
// then isolated (ground tie 0 + j1); a generator at every 17th node. `extra` is
// appended as it stands.
std::string generated_network(int nodes, unsigned seed, const std::string& extra = "") {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> node(101, 100 + nodes);
  std::string text;
  int number = 0;
  auto branch = [&](int s, int r, int circuits) {
    const double x = 0.02 + 0.2 * unit(random);
    text += "B " + std::to_string(++number) + " " + std::to_string(s) + " " + std::to_string(r) + " " +
            std::to_string(circuits) + " " + std::to_string(x / 8) + " " + std::to_string(x) + " L\n";
  };
  for (int k = 101; k <= 100 + nodes; ++k) {
    const int next = k == 100 + nodes ? 101 : k + 1;
    branch(k, next, k % 7 == 0 ? 2 : 1);
    if (k % 40 == 0) branch(k, next, 1);
    if (k % 50 == 0) branch(k, k, 1);
    if (k % 3 == 0) branch(k, node(random), 1);
    if (k % 90 == 0) branch(k, node(random), 0);
    if (k % 17 == 0) text += "G " + std::to_string(k) + " " + std::to_string(200 + k) + " 1.7 0.3 0.2 G\n";
  }
  branch(101, 100 + nodes + 1, 0);
  text += extra;
  text += "N 101 1.0 0.0 ONE\n";
  for (int k = 102; k <= 100 + nodes; k += 17) text += "N " + std::to_string(k) + " 0 0.01 L\n";
  return text;
}

// The calculations' ground ties: the reference tie 0 + j10000 of calculations 1
// to 4 and 7 (7 with the resistances dropped), or generator ties 1/(jX) as
// calculations 5 and 6 write them.
enum class Ties { kReference, kReferenceNoResistance, kGenerators };

TEST(NetworkEngine, SparseEqualsDenseOnGeneratedNetworks) {
  struct Case {
    int nodes;
    Ties ties;
    const char* why;
  } cases[] = {
      {300, Ties::kReference, "reference tie, R + jX"},
      {450, Ties::kReferenceNoResistance, "the DC power flow's network"},
      {400, Ties::kGenerators, "generator ties at every 17th node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSession f;
    load_records(f, generated_network(c.nodes, static_cast<unsigned>(c.nodes)));
    NetworkModel& m = f.s.model;
    ASSERT_EQ(m.node_count(), c.nodes + 1);
    ASSERT_EQ(m.ZN.back(), Complex(0, 1)) << "the isolated node's tie";
    if (c.ties == Ties::kGenerators) {
      for (int k = 1; k <= c.nodes; k += 17) m.ZN[static_cast<size_t>(k - 1)] = 1.0 / Complex(0, 0.1 + 0.01 * k);
    } else {
      tie_to_ground(m, m.node_row(100 + c.nodes / 2));
    }
    if (c.ties == Ties::kReferenceNoResistance) {
      for (Complex& z : m.ZB) z = Complex(0, z.imag());
    }

    const NetworkFactor factor(m);
    ASSERT_FALSE(factor.dense());
    EXPECT_FALSE(factor.warnings().any());
    const std::unique_ptr<Factorization> dense = factor_dense(nodal_admittance(m, factor.branch_admittances()));

    std::vector<Complex> g(static_cast<size_t>(m.node_count()));
    g[0] = Complex(0, 1);
    g[static_cast<size_t>(c.nodes / 3)] = Complex(0.5, -0.2);
    const NetworkSolution x = factor.solve(g);
    const std::vector<Complex> e = dense->solve(g);
    EXPECT_LT(relative_error(x.e, e), 1e-10) << "node responses";
    EXPECT_LT(relative_error(x.f, factor.branch_currents(e)), 1e-10) << "branch currents";
    for (int j : {1, c.nodes / 2, m.node_count()}) {
      EXPECT_LT(relative_error(factor.impedance_column(j), dense->inverse_column(j)), 1e-10) << "column " << j;
    }

    const PatternImpedances ZS = factor.pattern_impedances();
    std::vector<Place> ends;
    for (const IncidenceColumn& column : m.C) ends.emplace_back(column.sending_row, column.receiving_row);
    std::vector<Complex> diagonal, between;
    for (int k = 1; k <= m.node_count(); ++k) diagonal.push_back(dense->inverse_column(k)[static_cast<size_t>(k - 1)]);
    for (const Place& place : ends) {
      between.push_back(place.first && place.second ? dense->inverse_column(place.second)[static_cast<size_t>(place.first - 1)]
                                                    : Complex{});
    }
    EXPECT_LT(relative_error(ZS.diagonal, diagonal), 1e-10) << "ZS(k, k)";
    EXPECT_LT(relative_error(ZS.between, between), 1e-10) << "ZS(sending, receiving)";
  }
}

TEST(NetworkEngine, FaultsAndDisturbancesEqualTheDenseFacility) {
  // Calculations 5 and 6 on a generated network with its generators tied
  // through Xd'': the fault at every node and at one, and the three kinds of
  // disturbance, on the sparse factor and on the dense one.
  FakeSession f;
  load_records(f, generated_network(350, 11));
  test::tie_generators(f, 3);
  const NetworkModel& m = f.s.model;
  const NetworkFactor sparse(m, Engine::kSparse), dense(m, Engine::kDense);
  ASSERT_FALSE(sparse.dense());
  ASSERT_TRUE(dense.dense());

  // Each fault's driving-point impedance and its shares, as one list of values.
  auto values = [](const std::vector<FaultAtNode>& faults) {
    std::vector<Complex> v;
    for (const FaultAtNode& fault : faults) {
      v.push_back(fault.ZSrr);
      v.push_back(fault.PS0);
      for (const FaultContribution& c : fault.contributions) v.push_back(c.PS);
    }
    return v;
  };
  EXPECT_LT(relative_error(values(fault_at_every_node(m, sparse)), values(fault_at_every_node(m, dense))), 1e-10);
  const int r = m.node_row(200);
  EXPECT_LT(relative_error(values({fault_at_node(m, sparse, r)}), values({fault_at_node(m, dense, r)})), 1e-10);

  for (const Disturbance& d : {Disturbance{1, r, 0.0}, Disturbance{2, r, 100.0}, Disturbance{3, r, -50.0}}) {
    SCOPED_TRACE(d.kind);
    const NetworkSolution x = disturbance_response(sparse, d), y = disturbance_response(dense, d);
    EXPECT_LT(relative_error(x.e, y.e), 1e-10) << "node voltages";
    EXPECT_LT(relative_error(x.f, y.f), 1e-10) << "branch currents";
  }
}

// Shows that Y assembled in compressed columns straight from the incidence
// columns is, to the last bit, the entries' Y compressed: the same places, each
// sum taken in the same order from zero.
TEST(NetworkEngine, ColumnAssemblyEqualsTheCompressedEntries) {
  auto expect_same_bits = [](const SparseMatrix& A, const SparseMatrix& B) {
    ASSERT_EQ(A.n, B.n);
    ASSERT_EQ(A.p, B.p);
    ASSERT_EQ(A.i, B.i);
    ASSERT_EQ(A.x.size(), B.x.size());
    for (size_t q = 0; q < A.x.size(); ++q) {
      EXPECT_EQ(std::memcmp(&A.x[q], &B.x[q], sizeof(Complex)), 0) << "entry " << q << ": " << A.x[q] << " " << B.x[q];
    }
  };

  // Nodes 1 and 2 joined by three branches, one of them the other way round,
  // whose admittances give another sum in another order; a branch of
  // admittance 0, whose -0 entry summed from zero is +0; a branch with both
  // ends at node 3 (only its -1), one written with both ends there, one out of
  // service; node 6 isolated.
  NetworkModel m;
  m.NN = {11, 12, 13, 14, 15, 16};
  m.C = {{1, 2}, {2, 1}, {0, 3}, {1, 2}, {4, 5}, {0, 0}, {3, 3}, {2, 4}, {5, 3}};
  const std::vector<Complex> invZB = {Complex(1e16, -1e16), Complex(1, -1),     Complex(0, -2),
                                      Complex(-1e16, 1e16), Complex(0, 0),      Complex(7, 7),
                                      Complex(0.1, 0.3),    Complex(-0.0, 2),   Complex(0.5, -4)};
  m.ZN = {Complex(0, 10000), Complex(-1e16, 0), 0.0, Complex(0, -0.0), 0.0, Complex(0, 1)};
  expect_same_bits(nodal_admittance_columns(m, invZB), compress(nodal_admittance(m, invZB)));
  EXPECT_EQ(nodal_admittance_columns(m, invZB).x[1], Complex(0, 0)) << "Y(2, 1): (0 − 1e16 − 1) + 1e16, in branch order";

  // Generated networks with parallel branches, branches with both ends at one
  // node, branches out of service and an isolated node; a node of many branches.
  for (const unsigned seed : {21u, 22u}) {
    SCOPED_TRACE(seed);
    FakeSession f;
    std::string star;
    for (int k = 0; k < 60; ++k) star += "B " + std::to_string(5000 + k) + " 150 " + std::to_string(101 + (k * 7) % 300) + " 1 0.01 0.1 S\n";
    load_records(f, generated_network(300, seed, seed == 22u ? star : ""));
    tie_to_ground(f.s.model, f.s.model.node_row(160));
    const std::vector<Complex> y = invert_diagonal(f.s.model.ZB).value;
    expect_same_bits(nodal_admittance_columns(f.s.model, y), compress(nodal_admittance(f.s.model, y)));
  }
}

TEST(NetworkEngine, GroupWithoutGroundOnTheBranchGraph) {
  struct Case {
    const char* records;
    int tie;  // node number tied to ground, 0 for none
    bool ungrounded;
    const char* why;
  } cases[] = {
      {"B 1 1 2 1 0 0.1 A\n", 0, true, "a network of one branch, without a tie"},
      {"B 1 1 2 1 0 0.1 A\n", 2, false, "one branch, tied at one end"},
      {"B 1 1 2 1 0 0.1 A\nB 2 2 2 1 0 0.5 S\n", 0, false, "a branch whose two ends are one node ties its node"},
      {"B 1 1 2 1 0 0.1 A\nB 2 3 4 1 0 0.1 B\n", 1, true, "nodes 3 and 4 joined only to each other"},
      {"B 1 1 2 1 0 0.1 A\nB 2 2 3 0 0 0.1 B\n", 1, false, "node 3 out of service carries its own tie 0 + j1"},
      {"B 1 1 2 1 0 0.1 A\nB 2 3 4 1 0 0.1 B\nB 3 2 3 0 0 0.1 C\n", 4, true,
       "an out-of-service branch joins nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSession f;
    load_records(f, std::string(c.records) + "N 1 0 0 X\n");
    if (c.tie) tie_to_ground(f.s.model, f.s.model.node_row(c.tie));
    EXPECT_EQ(has_ungrounded_group(f.s.model), c.ungrounded);
  }
}

// Shows that the ground check agrees with a search of the branch graph on
// drawn networks: a path through the nodes in a drawn order, its branches
// given in a drawn order (long chains in the union-find), with a few more
// branches, one tie to ground, and now and then a branch with both ends at one
// node, one out of service, one written with one node at both ends, or a path
// branch left out, which may leave a group without ground.
TEST(NetworkEngine, GroundCheckEqualsASearchOfTheGraph) {
  std::mt19937 random(31);
  int ungrounded_networks = 0;
  for (int draw = 0; draw < 400; ++draw) {
    const int n = 30;
    std::uniform_int_distribution<int> node(1, n), pick(0, 9);
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k + 1;
    std::shuffle(order.begin(), order.end(), random);
    NetworkModel m;
    m.NN.resize(static_cast<size_t>(n));
    m.ZN.assign(static_cast<size_t>(n), Complex{});
    m.ZN[static_cast<size_t>(node(random) - 1)] = Complex(0, draw % 2 ? 1.0 : -0.5);
    for (int k = 0; k + 1 < n; ++k) {
      if (draw % 3 == 0 && pick(random) == 0) continue;  // left out
      m.C.push_back({order[static_cast<size_t>(k)], order[static_cast<size_t>(k) + 1]});
    }
    for (int extra = pick(random); extra > 0; --extra) {
      const int p = pick(random);
      if (p == 0) m.C.push_back({0, node(random)});       // both ends at one node
      else if (p == 1) m.C.push_back({0, 0});             // out of service
      else if (p == 2) m.C.push_back({order[0], order[0]});  // one node written twice: no tie
      else m.C.push_back({node(random), node(random)});
    }
    std::shuffle(m.C.begin(), m.C.end(), random);

    // The reference: each group found by a search from its first node.
    std::vector<std::vector<int>> next(static_cast<size_t>(n) + 1);
    std::vector<bool> tied(static_cast<size_t>(n) + 1, false);
    for (int k = 1; k <= n; ++k) tied[static_cast<size_t>(k)] = m.ZN[static_cast<size_t>(k - 1)] != Complex{};
    for (const IncidenceColumn& c : m.C) {
      if (c.sending_row && c.receiving_row) {
        next[static_cast<size_t>(c.sending_row)].push_back(c.receiving_row);
        next[static_cast<size_t>(c.receiving_row)].push_back(c.sending_row);
      } else if (c.receiving_row) {
        tied[static_cast<size_t>(c.receiving_row)] = true;
      }
    }
    std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
    bool ungrounded = false;
    for (int first = 1; first <= n; ++first) {
      if (seen[static_cast<size_t>(first)]) continue;
      std::vector<int> stack = {first};
      seen[static_cast<size_t>(first)] = true;
      bool grounded = false;
      while (!stack.empty()) {
        const int k = stack.back();
        stack.pop_back();
        grounded = grounded || tied[static_cast<size_t>(k)];
        for (int j : next[static_cast<size_t>(k)]) {
          if (!seen[static_cast<size_t>(j)]) seen[static_cast<size_t>(j)] = true, stack.push_back(j);
        }
      }
      ungrounded = ungrounded || !grounded;
    }
    ASSERT_EQ(has_ungrounded_group(m), ungrounded) << "draw " << draw;
    ungrounded_networks += ungrounded;
  }
  EXPECT_GT(ungrounded_networks, 40) << "draws of both kinds";
  EXPECT_LT(ungrounded_networks, 360) << "draws of both kinds";
}

TEST(NetworkEngine, UngroundedGroupWarnsOnceAndSmallNetworksUseTheDenseFacility) {
  // Nodes 3 and 4 have no path to the tie at node 1: a warning whatever the
  // pivots, and the dense facility's values.
  FakeSession f;
  load_records(f, "B 1 1 2 1 0 0.1 A\nB 2 3 4 1 0 0.1 B\nN 1 0 0 X\n");
  tie_to_ground(f.s.model, 1);
  const NetworkFactor factor(f.s.model);
  EXPECT_TRUE(factor.dense());
  EXPECT_TRUE(factor.warnings().nodal);
  const std::vector<Complex> g = {0.0, Complex(0, -1), 0.0, 0.0};
  const std::vector<Complex> e = factor_dense(nodal_admittance(f.s.model, factor.branch_admittances()))->solve(g);
  EXPECT_EQ(factor.solve(g).e, e);
  print_solve_warnings(f.s, factor.warnings());
  EXPECT_EQ(f.console.err, "Warning: Singular: result may be inaccurate\n\a") << "one warning for inv(Y)";
}

TEST(NetworkEngine, WarningCasesThroughTheCalculations) {
  // Each prints the facility's warning exactly once, and its report holds no
  // infinity.
  struct Case {
    const char* records;
    int calc;  // 1: line 1 opened; 7: DC power flow, swing node 1
    const char* why;
  } cases[] = {
      {"B 1 1 2 1 0 0.1 A\nN 1 0 0.1 X\n", 1,
       "a network of one branch, opened: its sending node keeps no tie to ground"},
      {"B 1 1 2 1 0.01 0 A\nB 2 2 3 1 0 0.1 B\nN 3 0 0.4 L\n", 7,
       "a branch of zero reactance, its resistance dropped: inv(ZB) warns"},
      {"B 1 1 2 1 0 0.1 A\nB 2 3 4 1 0 0.1 B\nB 3 2 3 1 0 0.1 C\nN 4 0 0.2 L\n", 1,
       "opening line 1 leaves node 1 alone, without ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    test::ReportSession run;
    load_records(run.f, c.records);
    if (c.calc == 1) line_outage_factors(run.f.s, 1, 0);
    if (c.calc == 7) dc_power_flow(run.f.s, 1);
    EXPECT_EQ(run.f.console.err, "Warning: Singular: result may be inaccurate\n\a");
    const std::string report = run.dir.read(c.calc == 1 ? "bunryu1.out" : "flow1.out");
    EXPECT_FALSE(test::contains(report, "INF")) << report;
  }
}

TEST(NetworkEngine, UngroundedGroupInALargeNetworkStaysSparse) {
  // Beyond the dense limit the sparse factor runs: the ungrounded pair 1 and 2
  // still warns, its values stay finite, and the grounded rest is exact, for the
  // parts of the network do not mix in the factor.
  FakeSession f;
  load_records(f, generated_network(NetworkFactor::kDenseLimit + 100, 9, "B 99999 1 2 1 0 0.1 P\n"));
  NetworkModel& m = f.s.model;
  tie_to_ground(m, m.node_row(150));
  const NetworkFactor factor(m);
  EXPECT_FALSE(factor.dense());
  EXPECT_TRUE(factor.warnings().nodal);
  std::vector<Complex> g(static_cast<size_t>(m.node_count()));
  g[static_cast<size_t>(m.node_row(1000) - 1)] = Complex(0, 1);
  const NetworkSolution x = factor.solve(g);
  for (const Complex& v : x.e) ASSERT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag()));

  // The same network without the pair, solved alone.
  FakeSession rest;
  load_records(rest, generated_network(NetworkFactor::kDenseLimit + 100, 9));
  tie_to_ground(rest.s.model, rest.s.model.node_row(150));
  std::vector<Complex> g_rest(static_cast<size_t>(rest.s.model.node_count()));
  g_rest[static_cast<size_t>(rest.s.model.node_row(1000) - 1)] = Complex(0, 1);
  const NetworkSolution y = solve_network(rest.s.model, g_rest);
  EXPECT_FALSE(y.warnings.any());
  for (int number : {101, 150, 1000, 2200}) {
    const Complex a = x.e[static_cast<size_t>(m.node_row(number) - 1)];
    const Complex b = y.e[static_cast<size_t>(rest.s.model.node_row(number) - 1)];
    EXPECT_LT(std::abs(a - b), 1e-12 * std::abs(b)) << "node " << number;
  }
}

}  // namespace
}  // namespace orv
