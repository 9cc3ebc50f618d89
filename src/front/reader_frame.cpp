// The reader frame and the echo file's line formats.
#include "front/reader_frame.h"

#include <cmath>

#include "platform/encoding.h"
#include "platform/process_exit.h"
#include "runtime/row_blocks.h"

namespace orv {

namespace {

// At most this many bytes of a line appear in its naming line; the cut to a whole double-byte
// character can leave fewer.
constexpr size_t kNamedBytes = 80;

}  // namespace

std::string naming_line(long number, std::string_view line) {
  std::string_view shown = without_line_end(line).substr(0, kNamedBytes);
  shown = shown.substr(0, complete_cp932_prefix(shown));
  return "line " + std::to_string(number) + ": " + std::string(shown) + "\n";
}

void refuse_record(Session& s, std::string_view message, long number, std::string_view line) {
  // The message comes before the naming line, and both go to standard output, where the refused
  // line ends up last.
  s.out(message);
  s.out(naming_line(number, line));
  end_process(2);
}

std::string echo_file_path(const Session& s) { return s.settings.mDIR + "data_chk.out"; }

void require_finite(Session& s, double value, Columns c, std::string_view label, const NumberedLine& line) {
  // Infinity and NaN both fail std::isfinite, so either one refuses the record; a finite value
  // returns with no output.
  if (std::isfinite(value)) return;
  refuse_record(s,
                format("\n%d-%d列目：%sの数値が範囲外です。データを確認して下さい。\n", {c.first, c.last, label}),
                line.number, line.text);
}

OutputFile open_echo_file(Session& s) {
  // The file is returned even when it did not open, so the caller can pass it on; close_echo_file
  // then skips it and the load continues without an echo.
  OutputFile echo(echo_file_path(s));
  if (!echo.is_open()) s.warn(std::string(msg::kFileNotOpened) + ": " + echo.path());
  return echo;
}

void close_echo_file(Session& s, OutputFile& echo) {
  if (!echo.is_open()) return;  // its open failure has warned already
  // close() returning true means everything reached the file; a false result only warns and sets
  // refused, and the load is not stopped.
  if (echo.close()) return;
  s.warn(std::string(msg::kFileNotWritten) + ": " + echo.path());
  s.refused = true;
}

void announce_reading(Session& s, const std::string& path) {
  // xfname is set first, so the message prints the stored path that the reader later opens.
  s.model.xfname = path;
  s.out("\n%s を読込み中です。しばらくお待ち下さい\n", {s.model.xfname});
}

void clear_input_tables(NetworkModel& model, std::vector<Complex>& BB) {
  model.CC.clear();
  model.LL.clear();
  model.NAME.clear();
  model.GEN.clear();
  model.LOAD.clear();
  BB.clear();
}

void append_branch(NetworkModel& model, std::vector<Complex>& BB, const Branch& branch,
                   double circuits, Complex impedance, std::string name) {
  // All four tables grow together in one step, so index i of CC, LL, BB and NAME refers to the
  // same branch.
  model.LL.push_back(circuits);
  model.CC.push_back(branch);
  BB.push_back(impedance);
  model.NAME.push_back(std::move(name));
}

namespace {

// The branch echo line; the load-flow deck writes it without its record letter.
constexpr std::string_view kBranchEchoLine = "B %10d %10d %10d %2d %10.5f %10.5f %s\n";

const LineFormat& branch_echo_line() {
  // This is built once on first use and then shared by every later call.
  static const LineFormat kLine(kBranchEchoLine);
  return kLine;
}

const LineFormat& generator_echo_line() {
  static const LineFormat kLine("G %10d %10.1f %10.5f %10.5f %10.5f %s\n");
  return kLine;
}

const LineFormat& node_echo_line() {
  static const LineFormat kLine("N %10d %10.5f %10.5f %s\n");
  return kLine;
}

void append_branch_echo(std::string& out, const LineFormat& line_format, const Branch& branch, double circuits,
                        Complex impedance, std::string_view name) {
  line_format.append_to(out, {branch.number, branch.sending, branch.receiving, circuits, impedance.real(),
                              impedance.imag(), name});
}

void append_generator_echo(std::string& out, const Generator& g) {
  generator_echo_line().append_to(out, {g.node, g.rating, g.xd, g.xd_transient, g.xd_subtransient, g.name});
}

void append_node_echo(std::string& out, const NodeRecord& n) {
  node_echo_line().append_to(out, {n.node, n.generation, n.load, n.name});
}

}  // namespace

EchoWriter::EchoWriter(OutputFile& file) : file_(file) {
  // The reserve lets the buffer hold a line of the longest readable size without growing.
  line_.reserve(TextLines::kMaxLine);
}

void EchoWriter::branch(const Branch& branch, double circuits, Complex impedance, std::string_view name) {
  line_.clear();
  append_branch_echo(line_, branch_echo_line(), branch, circuits, impedance, name);
  file_.write(line_);
}

void EchoWriter::branch_fields(const Branch& branch, double circuits, Complex impedance, std::string_view name) {
  // substr(2) drops the leading "B ", which is the record letter and its blank.
  static const LineFormat kFields(kBranchEchoLine.substr(2));
  line_.clear();
  append_branch_echo(line_, kFields, branch, circuits, impedance, name);
  file_.write(line_);
}

void EchoWriter::generator(const Generator& g) {
  line_.clear();
  append_generator_echo(line_, g);
  file_.write(line_);
}

void EchoWriter::node(const NodeRecord& n) {
  line_.clear();
  append_node_echo(line_, n);
  file_.write(line_);
}

void TableEcho::write(Session& s, OutputFile& file, const std::vector<Complex>& BB) {
  const NetworkModel& m = s.model;
  // Only records from written_ on are formatted here.
  const Record* const first_record = records_.data() + written_;
  // This formats records first..last of the current write, counted from written_, and appends
  // their lines to one piece. It only reads the tables, so workers can run it side by side.
  const auto lines = [&](size_t first, size_t last, std::string& text) {
    for (const Record* r = first_record + first; r != first_record + last; ++r) {
      const size_t i = r->index;
      switch (r->kind) {
        case Kind::kBranch:
          append_branch_echo(text, branch_echo_line(), m.CC[i], m.LL[i], BB[i], m.NAME[i]);
          break;
        case Kind::kGenerator:
          append_generator_echo(text, m.GEN[i]);
          break;
        case Kind::kNode:
          append_node_echo(text, m.LOAD[i]);
          break;
      }
    }
  };
  const auto take = [&](std::string_view piece) {
    // Each finished piece goes to the console and then to the echo file, so both receive the same
    // text.
    s.out(piece);
    file.write(piece);
  };
  const size_t count = records_.size() - written_;
  // written_ moves to the end before formatting starts, so a later call writes only records added
  // after this one.
  written_ = records_.size();
  make_rows(s.workers, count, lines, take);
}

}  // namespace orv
