// The process start on Windows: the console's interrupt and close events and the
// floating-point signal end the process, standard output written out first.
#include "platform/process_start.h"

#include <windows.h>

#include <csignal>

#include "platform/console.h"

namespace orv {

namespace {

// Called on a thread of its own, while the tool's thread goes on.
BOOL WINAPI on_console_event(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    end_process_at_signal(1, nullptr);
  }
  return FALSE;
}

void on_floating_point_signal(int) { end_process_at_signal(-2, "Floating point execption\n"); }

}  // namespace

void prepare_process() {
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
  std::signal(SIGFPE, on_floating_point_signal);
}

}  // namespace orv
