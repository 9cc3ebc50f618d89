// The reader frame and the echo file's line formats.
#include "front/reader_frame.h"

#include <cmath>

#include "platform/encoding.h"
#include "platform/process_exit.h"

namespace orv {

namespace {

constexpr size_t kNamedBytes = 80;

}  // namespace

std::string naming_line(long number, std::string_view line) {
  std::string_view shown = without_line_end(line).substr(0, kNamedBytes);
  shown = shown.substr(0, complete_cp932_prefix(shown));
  return "line " + std::to_string(number) + ": " + std::string(shown) + "\n";
}

void refuse_record(Session& s, std::string_view message, long number, std::string_view line) {
  s.out(message);
  s.out(naming_line(number, line));
  end_process(2);
}

std::string echo_file_path(const Session& s) { return s.settings.mDIR + "data_chk.out"; }

void require_finite(Session& s, double value, Columns c, std::string_view label, const NumberedLine& line) {
  if (std::isfinite(value)) return;
  refuse_record(s,
                format("\n%d-%d列目：%sの数値が範囲外です。データを確認して下さい。\n", {c.first, c.last, label}),
                line.number, line.text);
}

OutputFile open_echo_file(Session& s) {
  OutputFile echo(echo_file_path(s));
  if (!echo.is_open()) s.warn(std::string(msg::kFileNotOpened) + ": " + echo.path());
  return echo;
}

void close_echo_file(Session& s, OutputFile& echo) {
  if (!echo.is_open()) return;  // its open failure has warned already
  if (echo.close()) return;
  s.warn(std::string(msg::kFileNotWritten) + ": " + echo.path());
  s.refused = true;
}

void announce_reading(Session& s, const std::string& path) {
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
  model.LL.push_back(circuits);
  model.CC.push_back(branch);
  BB.push_back(impedance);
  model.NAME.push_back(std::move(name));
}

namespace {

// The branch echo line; the load-flow deck writes it without its record letter.
constexpr std::string_view kBranchEchoLine = "B %10d %10d %10d %2d %10.5f %10.5f %s\n";

void append_branch_echo(std::string& out, const LineFormat& line_format, const Branch& branch, double circuits,
                        Complex impedance, std::string_view name) {
  line_format.append_to(out, {branch.number, branch.sending, branch.receiving, circuits, impedance.real(),
                              impedance.imag(), name});
}

}  // namespace

EchoWriter::EchoWriter(Session& s, OutputFile& file, bool on_console) : s_(s), file_(file), on_console_(on_console) {
  line_.reserve(TextLines::kMaxLine);
}

void EchoWriter::branch(const Branch& branch, double circuits, Complex impedance, std::string_view name) {
  static const LineFormat kLine(kBranchEchoLine);
  line_.clear();
  append_branch_echo(line_, kLine, branch, circuits, impedance, name);
  made();
}

void EchoWriter::branch_fields(const Branch& branch, double circuits, Complex impedance, std::string_view name) {
  static const LineFormat kFields(kBranchEchoLine.substr(2));
  line_.clear();
  append_branch_echo(line_, kFields, branch, circuits, impedance, name);
  made();
}

void EchoWriter::generator(const Generator& g) {
  static const LineFormat kLine("G %10d %10.1f %10.5f %10.5f %10.5f %s\n");
  line_.clear();
  kLine.append_to(line_, {g.node, g.rating, g.xd, g.xd_transient, g.xd_subtransient, g.name});
  made();
}

void EchoWriter::node(const NodeRecord& n) {
  static const LineFormat kLine("N %10d %10.5f %10.5f %s\n");
  line_.clear();
  kLine.append_to(line_, {n.node, n.generation, n.load, n.name});
  made();
}

void EchoWriter::made() {
  if (on_console_) s_.out(line_);
  file_.write(line_);
}

}  // namespace orv
