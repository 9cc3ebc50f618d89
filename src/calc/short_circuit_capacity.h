// Short-circuit capacity (menu key 5, batch calculation 5): the generators tied to
// ground through the chosen reactance, the three-phase fault power 1000/|ZS(r,r)|
// of one fault node or of every node, with the share of the fault current that
// each branch at the node and the node's own tie carry; into
// out/fault<node>.out (fault0.out for every node).
#pragma once

#include <cstdint>
#include <vector>

#include "calc/network_solve.h"
#include "services/session.h"

namespace orv {

/// One share of the fault current at a fault node, with a negative sign (the
/// shares of a node sum to −1 as complex values).
struct FaultContribution {
  int branch = 0;  // 1-based branch row; 0 for the node's own tie to ground
  Complex PS;      // (ZS(r,j) − ZS(r,r)) / ZB(i,i) for branch i to node j; −ZS(r,r)·ZN(r,r) for the tie
};

/// A three-phase fault at node row r, per unit on 1000 MVA.
struct FaultAtNode {
  int row = 0;
  Complex ZSrr;  // ZS(r, r), the driving-point impedance
  Complex PS0;   // −1000 / ZS(r, r): the fault power in MVA at 1 pu before the fault, negated
  /// Every branch in service with its other end at another node, in branch
  /// order, then the tie; none left out by the printing threshold.
  std::vector<FaultContribution> contributions;
};

/// The fault at node row r, from column r of ZS alone.
FaultAtNode fault_at_node(const NetworkModel& m, const NetworkFactor& factor, int r);

/// The fault at every node in node order, from the entries of ZS on the pattern
/// of Y alone.
std::vector<FaultAtNode> fault_at_every_node(const NetworkModel& m, const NetworkFactor& factor);

/// The calculation. `xd_case` 1 Xd, 2 Xd', 3 Xd''; 0 asks for the reactance, the
/// fault node (default mFNO) and, for one node, the bus voltage. `node` 0 faults
/// every node. `bus_kv` is the bus voltage of one fault node when nothing is
/// asked. Refuses, for mWAIT seconds: a file without generators (before asking),
/// a reactance choice outside 1 to 3, a fault node that is not in the network.
/// A bus voltage of 0 for one fault node ends the process through the runtime
/// failure "Can't divide by zero" once the fault current is due.
void short_circuit_capacity(Session& s, std::int32_t xd_case, std::int32_t node, std::int32_t bus_kv);

}  // namespace orv
