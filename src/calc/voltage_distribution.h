// Voltage and current distribution (menu key 6, batch calculation 6): a
// disturbance at one node of the network whose generators are tied to ground
// through the chosen reactance: a short-circuit fault (kind 1), a transformer's
// inrush (kind 2) or reactive-power equipment switched in (kind 3); the node
// voltages and branch currents into out/voltage<node>.out and on the console.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/network_solve.h"
#include "services/session.h"

namespace orv {

/// The disturbance: `kind` 1 fault, 2 inrush, 3 equipment, any other injects
/// nothing; `row` the node's index (0 for none); `mva` the inrush or equipment
/// MVA, signed (+ shunt reactor, − shunt capacitor).
struct Disturbance {
  std::int32_t kind = 0;
  int row = 0;
  double mva = 0.0;
};

/// The injections g and the solve Y·e = g, f from e: for kind 1,
/// g(q) = −1/ZS(q, q), which makes the fault node's voltage 1 + e(q) zero; for
/// kinds 2 and 3, g(q) = 0 + j(0.001·MVA). A row of 0 with kind 1, 2 or 3 fails
/// with "Not a suitable index".
NetworkSolution disturbance_response(const NetworkFactor& factor, const Disturbance& d);

/// The calculation. `xd_case` 1 Xd, 2 Xd', 3 Xd''; 0 shows the voltage sub-menu,
/// which asks for the kind, the node (default mFNO) and the MVA until it meets a
/// node of the network, and then the reactance; the sub-menu's answer 0 or the
/// end of the input ends the calculation without a report. Otherwise `kind`,
/// `node` (0 searches nothing) and `mva` as given. Refuses, for mWAIT seconds: a
/// file without generators (before the sub-menu), a node that is not in the
/// network (in the sub-menu: then the sub-menu again), a reactance choice
/// outside 1 to 3. An MVA answer without a number fails with "Index is out of
/// range".
void voltage_distribution(Session& s, std::int32_t xd_case, std::int32_t kind, std::int32_t node,
                          std::int32_t mva);

}  // namespace orv
