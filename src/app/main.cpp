// Process start of orvelcalc: floating-point exceptions masked, signal handlers,
// the 1-based argument list, then the main routine; every road ends the process.
#include <unistd.h>

#include <cfenv>
#include <csignal>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "runtime/failure.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_exit.h"

namespace {

void on_floating_point_signal(int) {
  static const char text[] = "Floating point execption\n";
  (void)!::write(STDERR_FILENO, text, sizeof text - 1);
  ::_exit(-2);
}

void on_interrupt(int) { ::_exit(1); }

}  // namespace

int main(int argc, char** argv) {
  // A division by zero in the calculations gives an infinity, not a trap.
  std::fenv_t environment;
  std::feholdexcept(&environment);
  std::signal(SIGFPE, on_floating_point_signal);
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);

  orv::Console& console = orv::process_console();
  orv::Session session(console, orv::shell_runner(), orv::system_clock(), orv::host_file_system());
  const std::vector<std::string> ARGS = orv::command_line_words(argc, argv);
  try {
    orv::main_program(session, ARGS);
  } catch (const orv::ProcessExit& end) {
    return end.status;
  } catch (const orv::RuntimeFailure& failure) {
    console.write_err(failure.report());
    console.beep();
    return -1;
  }
}
