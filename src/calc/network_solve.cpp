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
  // between s and r, in branch order, whichever end sends. So the diagonal sums
  // run over the branches once, and each column's other places are the
  // branches at its node, sorted by the row of their other end and then by
  // branch: a key row·2^32 + branch, the same order as compress's stable sort.
  const size_t n = static_cast<size_t>(m.node_count());
  std::vector<Complex> diagonal(n);          // 0 + y + y ..., as compress sums from zero
  std::vector<int> start(n + 1, 0);          // first key of each column
  for (size_t b = 0; b < m.C.size(); ++b) {
    const int s = m.C[b].sending_row, r = m.C[b].receiving_row;
    const Complex y = invZB[b];
    if (s) diagonal[static_cast<size_t>(s - 1)] += y;
    if (r) diagonal[static_cast<size_t>(r - 1)] += y;
    if (s && s == r) {  // not made by the model build; its -y entries fall on the diagonal too
      diagonal[static_cast<size_t>(s - 1)] += -y;
      diagonal[static_cast<size_t>(s - 1)] += -y;
    } else if (s && r) {
      ++start[static_cast<size_t>(s)];
      ++start[static_cast<size_t>(r)];
    }
  }
  for (size_t k = 0; k < n; ++k) {
    diagonal[k] += m.ZN[k];
    start[k + 1] += start[k];
  }

  std::vector<std::uint64_t> keys(static_cast<size_t>(start[n]));
  std::vector<int> next(start.begin(), start.end() - 1);
  auto key = [](int row, size_t branch) { return std::uint64_t(row - 1) << 32 | branch; };
  for (size_t b = 0; b < m.C.size(); ++b) {
    const int s = m.C[b].sending_row, r = m.C[b].receiving_row;
    if (!s || !r || s == r) continue;
    keys[static_cast<size_t>(next[static_cast<size_t>(s - 1)]++)] = key(r, b);
    keys[static_cast<size_t>(next[static_cast<size_t>(r - 1)]++)] = key(s, b);
  }

  SparseMatrix Y;
  Y.n = static_cast<int>(n);
  Y.p.resize(n + 1);
  Y.i.reserve(n + keys.size());
  Y.x.reserve(n + keys.size());
  for (size_t j = 0; j < n; ++j) {
    const auto first = keys.begin() + start[j], last = keys.begin() + start[j + 1];
    if (last - first > 32) {
      std::sort(first, last);  // a node of many branches; the keys are distinct
    } else {
      for (auto q = first + 1; q < last; ++q) {
        const std::uint64_t k = *q;
        auto at = q;
        for (; at > first && k < *(at - 1); --at) *at = *(at - 1);
        *at = k;
      }
    }
    Y.p[j] = static_cast<int>(Y.i.size());
    bool diagonal_placed = false;
    for (auto q = first; q < last;) {
      const int row = static_cast<int>(*q >> 32);
      if (!diagonal_placed && row > static_cast<int>(j)) {
        Y.i.push_back(static_cast<int>(j));
        Y.x.push_back(diagonal[j]);
        diagonal_placed = true;
      }
      Complex sum{};
      for (; q < last && static_cast<int>(*q >> 32) == row; ++q) sum += -invZB[static_cast<size_t>(*q & 0xffffffffu)];
      Y.i.push_back(row);
      Y.x.push_back(sum);
    }
    if (!diagonal_placed) {
      Y.i.push_back(static_cast<int>(j));
      Y.x.push_back(diagonal[j]);
    }
  }
  Y.p[n] = static_cast<int>(Y.i.size());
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
