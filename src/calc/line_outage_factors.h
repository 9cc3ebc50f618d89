// Line-outage distribution factors (menu key 1, batch calculation 1): the share
// of an opened line's flow that each branch takes, into out/bunryu<branch>.out.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/network_solve.h"
#include "services/session.h"

namespace orv {

/// Circuit choice for a line of two circuits.
enum CircuitChoice : std::int32_t { kOpenWholeLine = 0, kOpenOneCircuit = 1 };

/// The `circuits` argument that makes the calculation ask its circuit question
/// (the menu passes it).
inline constexpr std::int32_t kAskCircuits = 999;

/// The calculation. `branch` 0 asks for the line (default mFNO). `circuits`
/// kAskCircuits asks, on a line of two circuits, whether both (0) or one (1) open; any other
/// value is that answer; another answer opens nothing. A line of another count
/// opens whole. Refuses, for mWAIT seconds, a branch number not in the table, a
/// line out of service and a line whose two ends are one node.
void line_outage_factors(Session& s, std::int32_t branch, std::int32_t circuits);

/// The solve, with its per-unit branch currents f (sending to receiving node) for a unit current
/// driven into the sending end of branch row `i` (1-based) and drawn off at its
/// receiving end, with the line opened by `choice`. Changes the model in place:
/// C (choice 0), ZB (choice 1) and the tie in ZN at the receiving end.
NetworkSolution outage_currents(NetworkModel& m, int i, std::int32_t choice);

}  // namespace orv
