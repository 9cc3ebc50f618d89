// Ending the process from anywhere in the tool: the routines that "end the
// process" throw ProcessExit, and the process start turns it into the exit status.
// Unwinding on the way closes every file that is still open.
#pragma once

namespace orv {

struct ProcessExit {
  int status;
};

/// How a run ended, as its exit status (a POSIX shell sees -1 as 255).
inline constexpr int kStatusDone = 0;         // the run did its work; menu keys E and S
inline constexpr int kStatusInterrupted = 1;  // the interrupt key, SIGINT, SIGTERM
inline constexpr int kStatusNotAccepted = 2;  // a usage error, a data file not accepted
inline constexpr int kStatusRefused = 3;      // a batch calculation refused to run
inline constexpr int kStatusFailure = -1;     // a failure of the numerical facility

/// Ends the process with `status`.
[[noreturn]] inline void end_process(int status) { throw ProcessExit{status}; }

}  // namespace orv
