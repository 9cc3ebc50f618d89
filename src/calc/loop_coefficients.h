// Loop coefficients (menu keys 3 and 4, batch calculations 3 and 4): the loop
// impedance and the MW that flow round the loop per degree of phase difference,
// on the console only.
#pragma once

#include <cstdint>

#include "calc/network_solve.h"
#include "services/session.h"

namespace orv {

/// Loop at a branch: the branch taken out, its impedance plus the network's
/// impedance between its two ends. `branch` 0 asks for it (default mFNO). A
/// branch out of service is put back into C only to find its ends. Refuses, for
/// mWAIT seconds, a branch number not in the table and a branch whose two ends
/// are one node.
void loop_at_branch(Session& s, std::int32_t branch);

/// Loop between two nodes: the network's impedance between them. `own_end` 0
/// asks for both nodes; otherwise both are taken as given. Refuses, for mWAIT
/// seconds, an own-end node and then an other-end node not in the network.
void loop_between_nodes(Session& s, std::int32_t own_end, std::int32_t other_end);

/// Impedance between two nodes, with the warnings of its solve.
struct LoopImpedance {
  Complex Z;
  SolveWarnings warnings;
};

/// The network's impedance between node rows `from` and `to`: e(from) − e(to)
/// for a real unit current driven into `from` with `to` tied to ground. Ties the
/// `to` row in ZN.
LoopImpedance impedance_between(NetworkModel& m, int from, int to);

}  // namespace orv
