// The rows that the two distribution-factor calculations list: each branch's
// share of a unit current, shown from 1 % up.
#pragma once

#include <string>
#include <vector>

#include "model/network_model.h"

namespace orv {

/// True when a branch current reaches 1 % of the unit current: |100·f| ≥ 1 (a
/// current that is not a number does not).
bool reaches_one_percent(Complex f);

/// "%15s (%10.0f) %3g %6.1f(%%)\n": branch name, number, circuits and its share of
/// the unit current in percent, 100·Im f(j), sign kept. `j` is 0-based.
std::string share_row(const NetworkModel& m, size_t j, const std::vector<Complex>& f);

}  // namespace orv
