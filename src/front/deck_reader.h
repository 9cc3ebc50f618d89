// The load-flow deck reader: the branch section of a load-flow card deck and its
// swing node.
#pragma once

#include <string>

#include "front/session.h"

namespace orv {

/// Reads the branch section of the load-flow deck `FNAME` into the model, takes
/// the swing node from its swing-node line, and builds the model.
void read_branch_deck(Session& s, const std::string& FNAME);

}  // namespace orv
