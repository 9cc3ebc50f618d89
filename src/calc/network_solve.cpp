// Network solve: Y assembled from the incidence columns, factored once; e from
// the factors, f from the branch ends.
#include "calc/network_solve.h"

#include "numeric/matrix_ops.h"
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

NetworkFactor::NetworkFactor(const NetworkModel& m) : C_(m.C) {
  Pivoted<std::vector<Complex>> invZB = invert_diagonal(m.ZB);
  invZB_ = std::move(invZB.value);
  branches_singular_ = invZB.singular;
  Y_ = factor_dense(nodal_admittance(m, invZB_));  // Y = ZN + C·inv(ZB)·Cᵀ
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
