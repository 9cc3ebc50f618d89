// The network check: is every node joined to the first node through branches in
// service? When one is not, an open node is named.
#pragma once

#include <vector>

#include "services/session.h"

namespace orv {

/// Menu key C and batch calculation 8, on the model just loaded: the start
/// message, then either the open node's number with a keyed pause (in batch mode
/// too) or the sound message with the check time and, in the menu only, a keyed
/// pause. A model without nodes ends with the facility's "Not same size" failure.
void check_network(Session& s);

/// Index (1-based, in node order) of the first zero pivot that Gaussian
/// elimination without pivoting meets on YY = ZNN + C·Cᵀ in exact arithmetic
/// (ZNN: 1.0 at (1,1), the first node's tie to ground); 0 when there is none.
/// `node_count` is the number of rows of C. Runs on the graph in time linear in
/// nodes plus branches; no matrix is formed.
int find_zero_pivot(int node_count, const std::vector<IncidenceColumn>& C);

}  // namespace orv
