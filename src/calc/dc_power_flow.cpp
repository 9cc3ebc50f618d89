// DC power flow: injections from the node records, the solve, and the angle and
// flow tables, formatted once for the report and the console, in pieces.
#include "calc/dc_power_flow.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "calc/node_names.h"
#include "services/calculation_dialogue.h"
#include "calc/network_solve.h"
#include "platform/parallel.h"
#include "runtime/row_blocks.h"
#include "services/console_services.h"

namespace orv {

namespace {

constexpr double kPi = 3.14159265358979323846;

const char* const kNodeHeading = "%10s %10s %10s %20s\n";
const char* const kNodeRule = "----------+----------+----------+-------------------+\n";
const char* const kBranchHeading = "\n%10s %10s %10s %1s %10s %10s %15s\n";
const char* const kBranchRule = "----------+----------+----------+-+----------+----------+---------------+\n";

// A table's text goes to the report and, when asked, to the console in pieces:
// a table of a large network is never held whole. Its rows are made side by
// side (make_rows).
class TableOut {
 public:
  TableOut(Session& s, OutputFile& report, bool on_console) : s_(s), report_(report), on_console_(on_console) {}
  void send(std::string_view text) {
    if (on_console_) s_.out(text);
    report_.write(text);
  }
  template <class Rows>
  void rows(size_t count, const Rows& rows) {
    make_rows(s_.workers, count, rows, [this](std::string_view piece) { send(piece); });
  }

 private:
  Session& s_;
  OutputFile& report_;
  bool on_console_;
};

void node_table(const NetworkModel& m, const DcFlow& flow, TableOut& out) {
  const NodeNames names(m);
  static const LineFormat kRow("%10.0f %10.3f %10.1f %20s\n");
  out.send(format(kNodeHeading, {"NODE NO", "θ(rad)", "θ(deg)", "NODE NAME"}) + kNodeRule);
  out.rows(m.NN.size(), [&](size_t first, size_t last, std::string& text) {
    for (size_t k = first; k < last; ++k) {
      const double theta = flow.theta[k];
      kRow.append_to(text, {double(m.NN[k]), theta, theta * 180.0 * (1.0 / kPi), names.of_index(k)});
    }
  });
}

void branch_table(const NetworkModel& m, const DcFlow& flow, TableOut& out) {
  static const LineFormat kRow("%10.0f %10.0f %10.0f %1.0f %10.5f %10.0f %15s\n");
  out.send(format(kBranchHeading, {"BRANCH NO", "FROM", "TO", "C", "P(pu)", "P(MW)", "BRANCH NAME"}) + kBranchRule);
  out.rows(m.CC.size(), [&](size_t first, size_t last, std::string& text) {
    for (size_t i = first; i < last; ++i) {
      const Branch& b = m.CC[i];
      kRow.append_to(text, {double(b.number), double(b.sending), double(b.receiving), m.LL[i], flow.P[i],
                            1000.0 * flow.P[i], m.NAME[i]});
    }
  });
}

// "%10.0f %10.5f %10.5f <tag>": the swing node's injection as generation when it
// is positive, else as load.
std::string swing_line(std::int32_t node, Complex g, const char* tag) {
  const bool generation = g.imag() > 0.0;
  return format(std::string("%10.0f %10.5f %10.5f ") + tag,
                {double(node), generation ? g.imag() : 0.0, generation ? 0.0 : -g.imag()});
}

}  // namespace

DcInjections dc_injections(const NetworkModel& m) {
  DcInjections x;
  x.g.resize(m.NN.size());
  x.isolated.reserve(m.LOAD.size());
  for (const NodeRecord& r : m.LOAD) {
    const int row = m.node_row(r.node);
    x.isolated.push_back(row == 0);
    if (row == 0) continue;
    x.g[row - 1] = Complex(0.0, r.generation - r.load);
    x.sum_PG += r.generation;
    x.sum_PL += r.load;
  }
  x.mismatch = x.sum_PG - x.sum_PL;
  return x;
}

DcFlow compute_dc_flow(NetworkModel& m, int swing_row, const std::vector<Complex>& g) {
  tie_to_ground(m, swing_row);
  for (Complex& z : m.ZB) z = Complex(0.0, z.imag());  // resistances dropped
  const NetworkSolution x = solve_network(m, g);
  // With every admittance 1/(jX) and the injections j(PG − PL), the response is
  // real and equals minus the angles: θ = −e. The flows come from the response
  // before the negation, Im f = (θ(sending) − θ(receiving)) / X.
  DcFlow flow;
  flow.theta.reserve(x.e.size());
  for (const Complex& e : x.e) flow.theta.push_back((-e).real());
  flow.P.reserve(x.f.size());
  for (const Complex& f : x.f) flow.P.push_back(f.imag());
  flow.warnings = x.warnings;
  return flow;
}

void dc_power_flow(Session& s, std::int32_t swing_node) {
  NetworkModel& m = s.model;
  if (m.LOAD.empty()) {
    refuse(s, "\n発電機出力・負荷データが存在しないので計算できません。\nキーを押して下さい。！！！！\n");
    return;
  }
  const bool asked = swing_node == 0;
  const std::int32_t FB = asked ? ask_node_or_branch(s, "\nスイング母線（Ok Enter）：%d\n") : swing_node;

  announce_computation(s);
  const int swing_row = m.node_row(FB);
  if (swing_row == 0) {
    refuse(s, kNodeNotFound);
    return;
  }
  s.out("ノード：%d(%d) 選択されました\n", {FB, swing_row});

  const std::string path = report_path(s, "flow", FB);
  // The records in file order; a record of a node that no branch touches is listed
  // apart, on the console too. The swing node takes the mismatch.
  DcInjections x = dc_injections(m);
  Complex& swing = x.g[swing_row - 1];
  const Complex swing_before = swing;
  swing = Complex(0.0, swing.imag() - x.mismatch);
  static const LineFormat kRecordRow("%10d %10.5f %10.5f %12s\n");
  static const LineFormat kIsolatedRow("*%9d %10.5f %10.5f %12s 独立ノード\n");
  const auto record_rows = [&](size_t first, size_t last, std::string& text) {
    for (size_t k = first; k < last; ++k) {
      const NodeRecord& r = m.LOAD[k];
      (x.isolated[k] ? kIsolatedRow : kRecordRow).append_to(text, {r.node, r.generation, r.load, r.name});
    }
  };

  // The flow is solved on a worker while the calling thread opens the report and
  // writes its record table (the two share no data: the solve changes ZB and ZN,
  // the table reads the records). The solve prints nothing; its failure comes
  // after the table's console lines, as when the two ran in turn. When the report
  // does not open, the model is put back as it was, since no flow was computed.
  const Complex swing_tie = m.ZN[static_cast<size_t>(swing_row - 1)];
  std::vector<double> resistances;
  resistances.reserve(m.ZB.size());
  for (const Complex& z : m.ZB) resistances.push_back(z.real());
  std::optional<OutputFile> report;
  DcFlow flow;
  std::exception_ptr flow_failure;
  s.workers.run(2, [&](size_t task) {
    if (task == 1) {
      try {
        flow = compute_dc_flow(m, swing_row, x.g);
      } catch (...) {
        flow_failure = std::current_exception();
      }
      return;
    }
    report = open_report(s, path, "ＤＣフロー計算結果");
    if (!report) return;
    report->print("スイングノード：%d\n", {FB});
    report->write("<ノードデータ>\n");
    report->print("%10s %10s %10s %12s\n", {"NO", "PG", "PL", "NNAME"});
    // On this thread alone: the workers are in this run.
    make_rows(lone_worker(), m.LOAD.size(), record_rows, [&](std::string_view piece) { report->write(piece); });
    report->write(std::string(58, '-') + "\n");
    report->print("%10s %10.5f %10.5f %10s %10.5f\n", {"TOTAL", x.sum_PG, x.sum_PL, "ミスマッチ", x.mismatch});
    report->print("%10s\n", {"SWING NODE"});
    report->write(swing_line(FB, swing_before, "変更前\n"));
    report->write(swing_line(FB, swing, "変更後\n\n"));
  });
  if (!report) {
    m.ZN[static_cast<size_t>(swing_row - 1)] = swing_tie;
    for (size_t i = 0; i < m.ZB.size(); ++i) m.ZB[i] = Complex(resistances[i], m.ZB[i].imag());
    return;
  }
  for (size_t k = 0; k < m.LOAD.size(); ++k) {  // the console has had nothing else since
    if (!x.isolated[k]) continue;
    std::string line;
    record_rows(k, k + 1, line);
    s.out(line);
  }
  if (flow_failure) std::rethrow_exception(flow_failure);
  print_solve_warnings(s, flow.warnings);

  if (asked) {
    s.out("ＤＣフロー計算結果\n");
    s.out("入力ファイル名:%s\n", {m.xfname});
    s.out("スイングノード：%d\n", {FB});
  }
  TableOut out(s, *report, asked);
  report->write("<ノード位相>\n");
  node_table(m, flow, out);
  report->write("\n<ブランチ潮流>\n");
  branch_table(m, flow, out);

  close_report(s, *report);
  end_with_report(s, path);
}

}  // namespace orv
