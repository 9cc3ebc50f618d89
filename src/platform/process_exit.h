// Ending the process from anywhere in the tool: the routines that "end the
// process" throw ProcessExit, and the process start turns it into the exit status.
// Unwinding on the way closes every file that is still open.
#pragma once

namespace orv {

struct ProcessExit {
  int status;
};

/// Ends the process with `status` (0 normal end, -1 data or runtime failure).
[[noreturn]] inline void end_process(int status) { throw ProcessExit{status}; }

}  // namespace orv
