// Process start of orvelcalc: the process readied for the tool (standard streams,
// signal ends), floating-point exceptions masked, the 1-based argument list,
// then the main routine; every road ends the process.
#include <cfenv>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "app/process_end.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/parallel.h"
#include "platform/process_start.h"

int main(int argc, char** argv) {
  orv::prepare_process();
  // A division by zero in the calculations gives an infinity, not a trap.
  std::fenv_t environment;
  std::feholdexcept(&environment);

  orv::Session session(orv::process_console(), orv::shell_runner(), orv::system_clock(), orv::host_file_system(),
                       orv::process_workers());
  const std::vector<std::string> ARGS = orv::command_line_words(argc, argv);
  return orv::run_to_end(session, [&] { orv::main_program(session, ARGS); });
}
