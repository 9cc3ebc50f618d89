// The network solve that the calculations share, per unit on the 1000 MVA base:
//   Y = ZN + C·inv(ZB)·Cᵀ,  c = g + C·inv(ZB)·v,  e = inv(Y)·c,  f = inv(ZB)·(Cᵀ·e − v)
// with g the node injections, v the branch sources (zero in every calculation),
// e the node response and f the branch currents from sending to receiving node.
// Transposition does not conjugate. The calculations call only these routines,
// so a sparse factorization can take the place of the dense one behind them.
#pragma once

#include <vector>

#include "model/network_model.h"
#include "numeric/complex_matrix.h"

namespace orv {

struct NetworkSolution {
  std::vector<Complex> e;  // node response, one per node (internal index order)
  std::vector<Complex> f;  // branch current, one per branch, sending to receiving node
};

/// inv(ZB), one admittance per branch. A branch impedance at or below
/// ||ZB||_F·2^-52 warns "Singular: result may be inaccurate"; one below 2^-52
/// counts as 2^-52, so the admittance stays finite.
std::vector<Complex> branch_admittances(const NetworkModel& m);

/// Y = ZN + C·inv(ZB)·Cᵀ, nodes by nodes, from the incidence columns of C.
ComplexMatrix nodal_admittance(const NetworkModel& m, const std::vector<Complex>& invZB);

/// f = inv(ZB)·(Cᵀ·e − v) with v = 0: f(i) = y(i)·(e(sending) − e(receiving)),
/// a missing end counting as 0.
std::vector<Complex> branch_currents(const NetworkModel& m, const std::vector<Complex>& invZB,
                                     const std::vector<Complex>& e);

/// The whole solve for the node injections `g` (one per node). A network part
/// with no path to a ground tie makes Y singular: the inversion warns and the
/// values obtained are returned.
NetworkSolution solve_network(const NetworkModel& m, const std::vector<Complex>& g);

}  // namespace orv
