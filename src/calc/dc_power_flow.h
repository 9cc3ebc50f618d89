// DC power flow (menu key 7, batch calculation 7): each node's generation minus
// load injected, the swing node taking the mismatch, resistances dropped; node
// angles and branch flows into out/flow<swing>.out.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/network_solve.h"
#include "services/session.h"

namespace orv {

/// Angles and flows of one DC power flow.
struct DcFlow {
  std::vector<double> theta;  // node angle in radians, one per node
  std::vector<double> P;      // branch flow in per unit, sending to receiving node
  SolveWarnings warnings;
};

/// The node injections of a DC power flow, built from the node records LOAD.
struct DcInjections {
  /// 0 + j(PG − PL) per node row; the later record of a node replaces the earlier.
  std::vector<Complex> g;
  double sum_PG = 0.0;    // over the records of nodes in the network, every record counted
  double sum_PL = 0.0;
  double mismatch = 0.0;  // sum_PG − sum_PL, for the swing node to take
  /// Per record of LOAD: its node touches no branch, so it is left out of g and the totals.
  std::vector<bool> isolated;
};

/// Builds the injections from m.LOAD; no I/O, the model unchanged.
DcInjections dc_injections(const NetworkModel& m);

/// Solves the DC power flow for the node injections `g` (0 + j(PG − PL), the
/// swing node's already holding the mismatch) with the swing node at `swing_row`
/// tied to ground. Changes the model in place: every resistance of ZB becomes 0
/// and ZN(swing_row) the tie.
DcFlow compute_dc_flow(NetworkModel& m, int swing_row, const std::vector<Complex>& g);

/// The calculation. `swing_node` 0 asks for it (default mFNO) and prints the
/// tables on the console too. Refuses, for mWAIT seconds, a file without node
/// records (before asking) and a swing node that is not in the network.
void dc_power_flow(Session& s, std::int32_t swing_node);

}  // namespace orv
