// What the three data-file readers share: the reading message, the emptied input
// tables, one step that appends a branch to CC, LL, BB and NAME together, the
// line formats of the echo file "data_chk.out", and the refusal of a record with
// the line that names it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "front/fixed_columns.h"
#include "runtime/failure.h"
#include "runtime/text_file.h"
#include "services/session.h"

namespace orv {

/// A line of a data file as read, with its 1-based number in the file.
struct NumberedLine {
  long number = 0;
  std::string text;  // with its line end when it has one
};

/// "line N: " and the line as read without its line end, at most its first 80
/// bytes (a double-byte character is not cut in two), then a line end: the line
/// that names a refused record, so that it can be found in a long file.
std::string naming_line(long number, std::string_view line);

/// The record on line `number`, `line`, refused for what it holds: `message`,
/// then its naming line, on standard output; the process ends with status 2, a
/// data file not accepted.
[[noreturn]] void refuse_record(Session& s, std::string_view message, long number, std::string_view line);

/// Refuses the record on `line` as refuse_record does when `value`, read from its
/// columns `c`, is not finite (1e999); the message names the field by its columns
/// and `label`: "\n36-45列目：送電線抵抗（ＰＵ値）の数値が範囲外です。データを確認して下さい。\n".
void require_finite(Session& s, double value, Columns c, std::string_view label, const NumberedLine& line);

/// `read()`, the reading of the record on line `number`, `line`; a failure of the
/// facility there carries the record's naming line after its operands, on
/// standard error.
template <class Read>
auto naming_failures(long number, std::string_view line, Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (RuntimeFailure& failure) {
    failure.name_source_line(naming_line(number, line));
    throw;
  }
}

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

/// The echo of the records that the card and deck readers accept, line by line
/// in the formats of the echo file, written into the echo file, whose own buffer
/// keeps what a refusal or a failure that ends the load leaves before it.
class EchoWriter {
 public:
  explicit EchoWriter(OutputFile& file);
  EchoWriter(const EchoWriter&) = delete;
  EchoWriter& operator=(const EchoWriter&) = delete;

  /// "B %10d %10d %10d %2d %10.5f %10.5f %s\n".
  void branch(const Branch& branch, double circuits, Complex impedance, std::string_view name);
  /// The branch line without its record letter and blank, as the load-flow deck writes it.
  void branch_fields(const Branch& branch, double circuits, Complex impedance, std::string_view name);
  /// "G %10d %10.1f %10.5f %10.5f %10.5f %s\n".
  void generator(const Generator& generator);
  /// "N %10d %10.5f %10.5f %s\n".
  void node(const NodeRecord& record);

 private:
  OutputFile& file_;
  std::string line_;  // the line being made, its buffer kept from line to line
};

/// The echo of the records the record reader has put into the tables, written
/// when the reading ends or stops (a refusal, a failure): every line in file
/// order, in the formats of EchoWriter, on the console and into the echo file.
/// The lines are formatted side by side by the session's workers, in pieces of
/// whole lines.
class TableEcho {
 public:
  enum class Kind : unsigned char { kBranch, kGenerator, kNode };

  /// The record just appended to its table, at `index`: the branch tables (CC,
  /// LL, NAME and the reader's BB), GEN or LOAD.
  void add(Kind kind, size_t index) { records_.push_back(Record{static_cast<std::uint32_t>(index), kind}); }
  /// Writes the lines of the records added since the last write.
  void write(Session& s, OutputFile& file, const std::vector<Complex>& BB);

 private:
  struct Record {
    std::uint32_t index;
    Kind kind;
  };
  std::vector<Record> records_;
  size_t written_ = 0;
};

}  // namespace orv
