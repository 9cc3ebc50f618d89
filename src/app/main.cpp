// Process start of orvelcalc: floating-point exceptions masked, signal handlers,
// the 1-based argument list, then the main routine; every road ends the process.
#include <signal.h>

#include <cfenv>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "app/process_end.h"
#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/console.h"

namespace {

// The signal ends write out what standard output holds before they end the
// process (end_process_at_signal is async-signal-safe), so text printed before
// the signal is kept, and kept before the signal's message.
void on_floating_point_signal(int) { orv::end_process_at_signal(-2, "Floating point execption\n"); }

void on_interrupt(int) { orv::end_process_at_signal(1, nullptr); }

void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);  // one end at a time
  action.sa_flags = 0;          // no SA_RESTART: a write blocked at the signal returns, so the end comes
  sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // A division by zero in the calculations gives an infinity, not a trap.
  std::fenv_t environment;
  std::feholdexcept(&environment);
  handle(SIGFPE, on_floating_point_signal);
  handle(SIGINT, on_interrupt);
  handle(SIGTERM, on_interrupt);

  orv::Session session(orv::process_console(), orv::shell_runner(), orv::system_clock());
  return orv::run_to_end(session, [&] { orv::main_program(session, std::vector<std::string>(argv, argv + argc)); });
}
