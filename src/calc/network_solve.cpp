// Dense network solve: Y formed from the incidence columns, e by elimination on
// [Y | c], f from the branch ends.
#include "calc/network_solve.h"

#include "numeric/failure.h"
#include "numeric/matrix_ops.h"

namespace orv {

std::vector<Complex> branch_admittances(const NetworkModel& m) { return invert_diagonal(m.ZB); }

ComplexMatrix nodal_admittance(const NetworkModel& m, const std::vector<Complex>& invZB) {
  const long n = m.node_count();
  ComplexMatrix Y = ComplexMatrix::zeros(n, n, "Y");
  // C·inv(ZB)·Cᵀ: branch i adds y(i) at its two diagonal places and -y(i) at the
  // two places between its ends, summed in branch order as the dense product
  // sums. A column with only its -1 entry (a branch whose two ends are one node)
  // adds y(i) to that node's diagonal alone.
  for (size_t i = 0; i < m.C.size(); ++i) {
    const int s = m.C[i].sending_row;
    const int r = m.C[i].receiving_row;
    const Complex y = invZB[i];
    if (s) Y.row(s)[s - 1] += y;
    if (r) Y.row(r)[r - 1] += y;
    if (s && r) {
      Y.row(s)[r - 1] -= y;
      Y.row(r)[s - 1] -= y;
    }
  }
  for (long k = 1; k <= n; ++k) Y.row(k)[k - 1] = m.ZN[static_cast<size_t>(k - 1)] + Y.row(k)[k - 1];
  return Y;
}

std::vector<Complex> branch_currents(const NetworkModel& m, const std::vector<Complex>& invZB,
                                     const std::vector<Complex>& e) {
  std::vector<Complex> f(m.C.size());
  for (size_t i = 0; i < m.C.size(); ++i) {
    const int s = m.C[i].sending_row;
    const int r = m.C[i].receiving_row;
    const Complex drop = (s ? e[s - 1] : Complex{}) - (r ? e[r - 1] : Complex{});  // (Cᵀ·e − v)(i)
    f[i] = invZB[i] * drop;
  }
  return f;
}

NetworkSolution solve_network(const NetworkModel& m, const std::vector<Complex>& g) {
  if (static_cast<int>(g.size()) != m.node_count()) {
    runtime_failure(msg::kNotSameSize, "ZN + g",
                    {{"ZN", m.node_count(), m.node_count()}, {"g", static_cast<long>(g.size()), 1}});
  }
  const std::vector<Complex> invZB = branch_admittances(m);
  ComplexMatrix Y = nodal_admittance(m, invZB);   // Y = ZN + C·inv(ZB)·Cᵀ
  const std::vector<Complex>& c = g;              // c = g + C·inv(ZB)·v, v = 0
  NetworkSolution x;
  x.e = solve(std::move(Y), c);                   // e = inv(Y)·c
  x.f = branch_currents(m, invZB, x.e);           // f = inv(ZB)·(Cᵀ·e − v)
  return x;
}

}  // namespace orv
