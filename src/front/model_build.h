// Building the network model from the branch tables a reader has just filled:
// node numbering in order of first appearance, incidence C, branch impedances ZB
// and node ground ties ZN. A branch of zero impedance stops the program here.
#pragma once

#include <vector>

#include "services/session.h"

namespace orv {

/// Builds NN, C, ZB and ZN from CC, LL, NAME and `BB` (one impedance per branch,
/// per unit on 1000 MVA, already divided by the circuits). A branch whose
/// impedance is exactly 0 prints its line on standard output and the error
/// message on standard error, and ends the process with status -1.
void build_network_model(Session& s, const std::vector<Complex>& BB);

}  // namespace orv
