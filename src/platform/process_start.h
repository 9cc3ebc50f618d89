// Readying the process before the tool runs, on each side: standard streams that
// are safe to write, and the ends at a signal, each of which writes out what
// standard output holds first (end_process_at_signal, platform/console.h).
#pragma once

namespace orv {

/// First thing in main. POSIX: a closed standard descriptor opened on /dev/null;
/// SIGFPE ends with "Floating point execption" and status -2, SIGINT and SIGTERM
/// with status 1; SIGXFSZ ignored, so a write past the file size limit fails and
/// is reported. Windows: the interrupt keys (Ctrl-C, Ctrl-Break) and the closing
/// of the console end with status 1, SIGFPE as on POSIX.
void prepare_process();

}  // namespace orv
