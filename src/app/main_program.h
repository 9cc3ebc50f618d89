// The spine of the tool: run settings, output directory, then batch mode (six
// arguments), the console menu (none) or the usage error (any other count).
#pragma once

#include <string>
#include <vector>

#include "services/session.h"

namespace orv {

/// Runs the tool on `ARGS` (element 1 the program path, then the user's
/// arguments). Never returns: every road ends the process (ProcessExit).
[[noreturn]] void main_program(Session& s, const std::vector<std::string>& ARGS);

/// The run settings at start, before the mode is known (menu: 5 s pauses).
void set_run_settings(RunSettings& settings);

/// Creates mDIR when it is missing.
void make_output_dir(Session& s);
/// Sets mNKF by the command set.
void choose_nkf(Session& s);
/// Key O: on the Linux set the last report converted to UTF-8 (when the converter
/// is found), then the editor started on it, the path quoted in both lines. With
/// no editor command nothing runs, the conversion included.
void open_last_report(Session& s);
/// Sets mEDIT by the command set (menu only).
void choose_editor(Session& s);

}  // namespace orv
