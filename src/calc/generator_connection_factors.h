// Generator-connection distribution factors (menu key 2, batch calculation 2):
// the share of a new generator's output that each branch carries to the swing
// node, into out/gen<node>.out.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/network_solve.h"
#include "services/session.h"

namespace orv {

/// The calculation. `swing_node` not 0 becomes SWNODE and `connection_node` is
/// taken as given; 0 asks for the swing node while SWNODE is 0 (default SWNODE),
/// then for the connection node (default mFNO). Refuses, for mWAIT seconds, a
/// connection node and then a swing node that is not in the network.
void generator_connection_factors(Session& s, std::int32_t swing_node, std::int32_t connection_node);

/// The solve, with its per-unit branch currents f, for a unit current driven into `connection_row` and
/// drawn off at `swing_row` (internal indices). Ties the swing row in ZN.
NetworkSolution connection_currents(NetworkModel& m, int swing_row, int connection_row);

}  // namespace orv
