// One run of the tool: the network model, the run settings and the platform it
// talks to. Every routine of the front end and of the calculations works on it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/network_model.h"
#include "model/run_settings.h"
#include "runtime/failure.h"
#include "runtime/format.h"
#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/parallel.h"

namespace orv {

/// What the computation under way has met since announce_computation started it:
/// the facility's warnings it printed, in order, until a report repeats them
/// (close_report), and whether its last report could not be written to the end.
struct ComputationRecord {
  std::vector<std::string> warnings;
  bool report_failed = false;
};

struct Session {
  Session(Console& console_in, CommandRunner& runner_in, Clock& clock_in, FileSystem& files_in,
          Workers& workers_in = lone_worker())
      : console(console_in), runner(runner_in), clock(clock_in), files(files_in), workers(workers_in) {}

  NetworkModel model;
  RunSettings settings;

  Console& console;
  CommandRunner& runner;
  Clock& clock;
  FileSystem& files;
  Workers& workers;  // that large tables are formatted on

  std::string scan_rest;         // what the scanned reads keep of their current line
  std::uint64_t timer_start_ms = 0;
  ComputationRecord computation;
  /// A batch calculation refused to run, or a report or the echo file could not
  /// be written to the end: batch mode then ends with status 3.
  bool refused = false;

  /// Prints on standard output (buffered when it is not a terminal; see Console).
  void out(std::string_view text) { console.write_out(text); }
  void out(std::string_view fmt, std::initializer_list<FormatArg> args) { console.write_out(format(fmt, args)); }
  /// Prints on standard error, after what standard output holds.
  void err(std::string_view text) { console.write_err(text); }
  /// Prints the facility's warning "Warning: <message>" with its beep on standard error.
  void warn(std::string_view message) {
    err(warning_line(message));
    console.beep();
  }
  /// Prints the warning as warn() does and keeps it for the report of the
  /// computation under way, which repeats it before its elapsed-time line.
  void computation_warning(std::string_view message) {
    warn(message);
    computation.warnings.emplace_back(message);
  }
};

}  // namespace orv
