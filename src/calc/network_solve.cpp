// Network solve: Y assembled from the incidence columns, factored once; e from
// the factors, f from the branch ends.
#include "calc/network_solve.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "numeric/matrix_ops.h"
#include "numeric/sparse_factorization.h"
#include "runtime/failure.h"

namespace orv {

void print_solve_warnings(Session& s, const SolveWarnings& warnings) {
  if (warnings.branches) s.computation_warning(msg::kSingular);
  if (warnings.nodal) s.computation_warning(msg::kSingular);
}

void tie_to_ground(NetworkModel& m, int row) { m.ZN[static_cast<size_t>(row - 1)] = Complex(0.0, 10000.0); }

MatrixEntries nodal_admittance(const NetworkModel& m, const std::vector<Complex>& invZB) {
  MatrixEntries Y;
  Y.n = m.node_count();
  Y.entries.reserve(4 * m.C.size() + m.ZN.size());
  for (size_t i = 0; i < m.C.size(); ++i) {
    const long s = m.C[i].sending_row;
    const long r = m.C[i].receiving_row;
    const Complex y = invZB[i];
    if (s) Y.entries.push_back({s, s, y});
    if (r) Y.entries.push_back({r, r, y});
    if (s && r) {
      Y.entries.push_back({s, r, -y});
      Y.entries.push_back({r, s, -y});
    }
  }
  for (long k = 1; k <= Y.n; ++k) Y.entries.push_back({k, k, m.ZN[static_cast<size_t>(k - 1)]});
  return Y;
}

SparseMatrix nodal_admittance_columns(const NetworkModel& m, const std::vector<Complex>& invZB) {
  // The entries at a place (k, k) are y(i) of each branch with an end at k, in
  // branch order, then ZN(k); those at (s, r), s ≠ r, are −y(i) of each branch
  // between s and r, in branch order, whichever end sends. So the branches at
  // each node are listed in branch order, and the nodes are then taken in
  // order: node r sums its diagonal over its list and places it in column r,
  // and appends −y(i) in row r of the column of each branch's other end. Each
  // column thus gets its rows ascending, the diagonal in its place, and the
  // branches between two nodes side by side in branch order, summed there from
  // zero as compress sums the entries.
  const size_t n = static_cast<size_t>(m.node_count());
  struct End {
    int other;  // the node at the other end, 0-based; kOneEnd or kOneNodeTwice
    int branch;
  };
  constexpr int kOneEnd = -1;        // only its -1 entry: y(i) on the diagonal
  constexpr int kOneNodeTwice = -2;  // both ends written as one node: y, y, −y, −y there
  std::vector<int> start(n + 1, 0);  // first end of each node's list
  for (const IncidenceColumn& column : m.C) {
    const int s = column.sending_row, r = column.receiving_row;
    if (s && r && s != r) ++start[static_cast<size_t>(s)];
    if (s || r) ++start[static_cast<size_t>(r ? r : s)];
  }
  for (size_t k = 0; k < n; ++k) start[k + 1] += start[k];
  std::vector<End> ends(static_cast<size_t>(start[n]));
  {
    std::vector<int> next(start.begin(), start.end() - 1);
    for (size_t b = 0; b < m.C.size(); ++b) {
      const int s = m.C[b].sending_row, r = m.C[b].receiving_row, branch = static_cast<int>(b);
      if (s && r && s != r) {
        ends[static_cast<size_t>(next[static_cast<size_t>(s - 1)]++)] = {r - 1, branch};
        ends[static_cast<size_t>(next[static_cast<size_t>(r - 1)]++)] = {s - 1, branch};
      } else if (s || r) {
        ends[static_cast<size_t>(next[static_cast<size_t>((r ? r : s) - 1)]++)] = {s == r ? kOneNodeTwice : kOneEnd, branch};
      }
    }
  }

  // Column j holds its diagonal and one place for each node its list reaches,
  // counted first by marking each node reached (in last_row). Then a column's
  // next place and the row last placed in it are kept together, as the
  // columns are reached in no order.
  SparseMatrix Y;
  Y.n = static_cast<int>(n);
  Y.p.resize(n + 1);
  struct Fill {
    int next;
    int last_row;
  };
  std::vector<Fill> fill(n, {0, -1});
  for (size_t j = 0; j < n; ++j) {
    int places = 1;
    for (int e = start[j]; e < start[j + 1]; ++e) {
      const int other = ends[static_cast<size_t>(e)].other;
      if (other >= 0 && fill[static_cast<size_t>(other)].last_row != static_cast<int>(j)) {
        fill[static_cast<size_t>(other)].last_row = static_cast<int>(j);
        ++places;
      }
    }
    Y.p[j + 1] = Y.p[j] + places;
  }
  for (size_t j = 0; j < n; ++j) fill[j] = {Y.p[j], -1};
  Y.i.resize(static_cast<size_t>(Y.p[n]));
  Y.x.resize(static_cast<size_t>(Y.p[n]));
  int* const rows = Y.i.data();
  Complex* const values = Y.x.data();
  for (size_t r = 0; r < n; ++r) {
    const int row = static_cast<int>(r);
    Complex diagonal{};  // 0 + y + y ..., as compress sums from zero
    for (int e = start[r]; e < start[r + 1]; ++e) {
      const End end = ends[static_cast<size_t>(e)];
      const Complex& y = invZB[static_cast<size_t>(end.branch)];
      diagonal += y;
      if (end.other == kOneNodeTwice) {
        diagonal += y;
        diagonal -= y;
        diagonal -= y;
      } else if (end.other >= 0) {
        // Row r of the other end's column, after its rows before r; a branch
        // parallel to the one just placed adds to it (x − y is x + (−y) to the bit).
        Fill& column = fill[static_cast<size_t>(end.other)];
        if (column.last_row == row) {
          values[column.next - 1] -= y;
        } else {
          rows[column.next] = row;
          values[column.next++] = Complex{} - y;
          column.last_row = row;
        }
      }
    }
    diagonal += m.ZN[r];
    rows[fill[r].next] = row;
    values[fill[r].next++] = diagonal;
  }
  return Y;
}

bool has_ungrounded_group(const NetworkModel& m) {
  // Union-find over the in-service branches (0-based nodes), each group kept
  // under its smallest node, so that root[k] <= k: one pass in node order then
  // takes every node to its group's root, and gathers there whether a node of
  // the group is tied to ground.
  const size_t n = static_cast<size_t>(m.node_count());
  std::vector<int> root(n);
  std::vector<char> grounded(n);
  for (size_t k = 0; k < n; ++k) {
    root[k] = static_cast<int>(k);
    grounded[k] = m.ZN[k] != Complex{};
  }
  auto find = [&root](int k) {
    while (root[static_cast<size_t>(k)] != k) {
      k = root[static_cast<size_t>(k)] = root[static_cast<size_t>(root[static_cast<size_t>(k)])];  // halving the path
    }
    return k;
  };
  for (const IncidenceColumn& column : m.C) {
    const int s = column.sending_row, r = column.receiving_row;
    if (s && r) {
      const int a = find(s - 1), b = find(r - 1);
      root[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
    } else if (s || r) {
      grounded[static_cast<size_t>((s ? s : r) - 1)] = true;  // both ends at one node
    }
  }
  for (size_t k = 0; k < n; ++k) {
    const size_t group = static_cast<size_t>(root[static_cast<size_t>(root[k])]);  // root[k] <= k is final
    root[k] = static_cast<int>(group);
    if (grounded[k]) grounded[group] = true;
  }
  for (size_t k = 0; k < n; ++k) {
    if (root[k] == static_cast<int>(k) && !grounded[k]) return true;
  }
  return false;
}

namespace {

// The engine that `engine` or ORVELCALC_ENGINE forces, or the choice of NetworkFactor.
bool use_dense(Engine engine, bool ungrounded, int nodes) {
  if (engine != Engine::kChosen) return engine == Engine::kDense;
  const char* forced = std::getenv("ORVELCALC_ENGINE");
  if (forced && std::strcmp(forced, "dense") == 0) return true;
  if (forced && std::strcmp(forced, "sparse") == 0) return false;
  return ungrounded && nodes <= NetworkFactor::kDenseLimit;
}

}  // namespace

NetworkFactor::NetworkFactor(const NetworkModel& m, Engine engine) : C_(m.C) {
  Pivoted<std::vector<Complex>> invZB = invert_diagonal(m.ZB);
  invZB_ = std::move(invZB.value);
  branches_singular_ = invZB.singular;
  ungrounded_ = has_ungrounded_group(m);
  dense_ = use_dense(engine, ungrounded_, m.node_count());
  // Y = ZN + C·inv(ZB)·Cᵀ
  Y_ = dense_ ? factor_dense(nodal_admittance(m, invZB_)) : factor_sparse(nodal_admittance_columns(m, invZB_));
}

std::vector<Complex> NetworkFactor::branch_currents(const std::vector<Complex>& e) const {
  std::vector<Complex> f(C_.size());
  for (size_t i = 0; i < C_.size(); ++i) {
    const int s = C_[i].sending_row;
    const int r = C_[i].receiving_row;
    const Complex drop = (s ? e[s - 1] : Complex{}) - (r ? e[r - 1] : Complex{});  // (Cᵀ·e − v)(i)
    f[i] = invZB_[i] * drop;
  }
  return f;
}

NetworkSolution NetworkFactor::solve(const std::vector<Complex>& g) const {
  if (static_cast<long>(g.size()) != node_count()) {
    runtime_failure(msg::kNotSameSize, "ZN + g",
                    {{"ZN", node_count(), node_count()}, {"g", static_cast<long>(g.size()), 1}});
  }
  const std::vector<Complex>& c = g;  // c = g + C·inv(ZB)·v, v = 0
  NetworkSolution x;
  x.e = Y_->solve(c);             // e = inv(Y)·c
  x.f = branch_currents(x.e);     // f = inv(ZB)·(Cᵀ·e − v)
  x.warnings = warnings();
  return x;
}

std::vector<Complex> NetworkFactor::impedance_column(int j) const { return Y_->inverse_column(j); }

PatternImpedances NetworkFactor::pattern_impedances() const {
  std::vector<Place> places;
  places.reserve(static_cast<size_t>(node_count()) + C_.size());
  for (long k = 1; k <= node_count(); ++k) places.emplace_back(k, k);
  for (const IncidenceColumn& column : C_) {
    if (column.sending_row && column.receiving_row) places.emplace_back(column.sending_row, column.receiving_row);
  }
  const std::vector<Complex> values = Y_->inverse_entries(places);
  PatternImpedances ZS;
  ZS.diagonal.assign(values.begin(), values.begin() + node_count());
  ZS.between.assign(C_.size(), Complex{});
  size_t next = static_cast<size_t>(node_count());
  for (size_t i = 0; i < C_.size(); ++i) {
    if (C_[i].sending_row && C_[i].receiving_row) ZS.between[i] = values[next++];
  }
  return ZS;
}

NetworkSolution solve_network(const NetworkModel& m, const std::vector<Complex>& g) {
  return NetworkFactor(m).solve(g);
}

}  // namespace orv
