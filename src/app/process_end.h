// How a run of the tool ends: the exit status of each road out of it, with
// standard output written out on every road.
#pragma once

#include <functional>

#include "services/session.h"

namespace orv {

/// Runs `run` (the tool's main routine) and gives the process's exit status: the
/// status of the ProcessExit it ends with; -1 for a failure of the numerical
/// facility and for any other exception that escapes it (std::bad_alloc, a
/// std::logic_error of the formatter), whose report "Error: <message>" goes to
/// standard error with the facility's beep. What standard output holds is
/// written out first on every road.
int run_to_end(Session& s, const std::function<void()>& run);

}  // namespace orv
