// What the three data-file readers share: the reading message, the emptied input
// tables, one step that appends a branch to CC, LL, BB and NAME together, and the
// line formats of the echo file "data_chk.out".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text_file.h"
#include "services/session.h"

namespace orv {

/// Path of the echo file in the output directory.
std::string echo_file_path(const Session& s);

/// Opens the echo file afresh; one that cannot be opened warns "File is not
/// opened" once, and the load goes on without it.
OutputFile open_echo_file(Session& s);

/// Closes the echo file. One that could not be written to the end (a full disk,
/// a size limit) warns "File is not written to the end" with its path and the run
/// counts as refused; the load goes on, since nothing reads the echo back.
void close_echo_file(Session& s, OutputFile& echo);

/// Sets xfname to `path` and prints "\n%s を読込み中です。しばらくお待ち下さい\n".
void announce_reading(Session& s, const std::string& path);

/// Empties CC, LL, NAME, GEN and LOAD, and the reader's BB.
void clear_input_tables(NetworkModel& model, std::vector<Complex>& BB);

/// Appends one branch: its row of CC, its circuits to LL, its impedance (already
/// divided by the circuits) to BB and its name to NAME.
void append_branch(NetworkModel& model, std::vector<Complex>& BB, const Branch& branch,
                   double circuits, Complex impedance, std::string name);

/// "%10d %10d %10d %2d %10.5f %10.5f %s\n": the branch echo line without its
/// record letter (the load-flow deck writes it so).
std::string branch_echo_fields(const Branch& branch, double circuits, Complex impedance,
                               std::string_view name);
/// "B " and the branch fields.
std::string branch_echo_line(const Branch& branch, double circuits, Complex impedance,
                             std::string_view name);
/// "G %10d %10.1f %10.5f %10.5f %10.5f %s\n".
std::string generator_echo_line(const Generator& generator);
/// "N %10d %10.5f %10.5f %s\n".
std::string node_echo_line(const NodeRecord& record);

}  // namespace orv
