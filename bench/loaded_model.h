// The network model of a record-format file, read through a console that prints
// nothing, for the benchmarks that time the engine on it.
#pragma once

#include <string>

#include "app/main_program.h"
#include "front/record_reader.h"
#include "null_console.h"

namespace orv::bench {

/// The model built from the file at `path`; its echo file lands in the working
/// directory.
inline NetworkModel loaded_model(const std::string& path) {
  static NullConsole console;
  Session s(console, shell_runner(), system_clock(), host_file_system());
  set_run_settings(s.settings);
  s.settings.mDIR = "./";
  read_token_data(s, path);
  return s.model;
}

}  // namespace orv::bench
