// Short-circuit capacity: Y factored once with the generator ties in ZN; one
// column of ZS for a single fault node, ZS on the pattern of Y for every node;
// the shares of the fault current by branch and tie, and their two tables.
#include "calc/short_circuit_capacity.h"

#include <cmath>
#include <optional>
#include <string>

#include "calc/generator_ties.h"
#include "calc/node_names.h"
#include "services/calculation_dialogue.h"
#include "runtime/row_blocks.h"
#include "services/console_services.h"

namespace orv {

namespace {

const char* const kTitle = "短絡容量計算結果";
const std::string kRule = std::string(77, '-') + "\n";

// Branch i seen from one of its ends: the node row at its other end.
struct BranchEnd {
  int branch = 0;
  int other = 0;
};

// For every node row, the branches in service whose other end is another node, in
// branch order. A branch out of service has no ends; a branch whose two ends are
// one node has no other end.
std::vector<std::vector<BranchEnd>> branch_ends(const NetworkModel& m) {
  std::vector<std::vector<BranchEnd>> ends(m.NN.size());
  for (size_t i = 0; i < m.C.size(); ++i) {
    const int s = m.C[i].sending_row, r = m.C[i].receiving_row;
    if (s == 0 || r == 0) continue;
    const int branch = static_cast<int>(i) + 1;
    ends[static_cast<size_t>(s - 1)].push_back({branch, r});
    ends[static_cast<size_t>(r - 1)].push_back({branch, s});
  }
  return ends;
}

// The fault at row r; ZS_r(end) gives ZS(r, j) for the node j at the branch's
// other end.
template <typename Between>
FaultAtNode fault(const NetworkModel& m, int r, Complex ZSrr, const std::vector<BranchEnd>& ends, Between ZS_r) {
  FaultAtNode x;
  x.row = r;
  x.ZSrr = ZSrr;
  x.PS0 = -1000.0 / ZSrr;
  x.contributions.reserve(ends.size() + 1);
  for (const BranchEnd& end : ends) {
    const Complex PS = (ZS_r(end) - ZSrr) / m.ZB[static_cast<size_t>(end.branch - 1)];
    x.contributions.push_back({end.branch, PS});
  }
  x.contributions.push_back({0, -ZSrr * m.ZN[static_cast<size_t>(r - 1)]});
  return x;
}

// A share is listed above 0.1 % of the fault current (strictly); a branch's only
// while there is a fault power to share.
bool listed(const FaultAtNode& x, const FaultContribution& c) {
  if (!(100.0 * std::abs(c.PS) > 0.1)) return false;
  return c.branch == 0 || std::abs(x.PS0) != 0.0;
}

// "T" and the branch name, or "G" and the node number for the tie, whose text
// `number` holds.
FormatArg tag(const FaultContribution& c) { return c.branch ? "T" : "G"; }
std::string_view contribution_name(const NetworkModel& m, const FaultAtNode& x, const FaultContribution& c,
                                   std::string& number) {
  if (c.branch) return m.NAME[static_cast<size_t>(c.branch - 1)];
  number = real_text(m.NN[static_cast<size_t>(x.row - 1)]);
  return number;
}

// |P / (√3·VB)| in kA for a power P in MVA at the bus voltage VB in kV.
double fault_current(Complex P, double VB) {
  const double root3_VB = std::sqrt(3.0) * VB;
  if (root3_VB == 0.0) {
    runtime_failure(msg::kDivideByZero, "PS0 / (sqrt(3.0) * VB)", {{"PS0", 1, 1}, {"VB", 1, 1}});
  }
  return std::abs(P / root3_VB);
}

void single_node_table(Session& s, OutputFile& report, const FaultAtNode& x, std::int32_t FB, double VB) {
  const NetworkModel& m = s.model;
  s.out("\n短絡容量計算結果\n");
  s.out("\n入力ファイル名:%s\n", {m.xfname});
  s.out("\n短絡母線ノード：%d\n", {FB});

  const NodeNames names(m);
  std::string rows = format("\n%10s %15s %20s %10s %6s %8s\n",
                            {"BUS NAME", "BUS kV", "INPEDANSE(R + jX)", "FAULT(MVA)", "IS(kA)", "RATIO(%)"}) +
                     kRule;
  // "%10.10s": the name right-aligned in its 10 bytes, a longer one cut to them.
  rows += format("%10.10s %15.1f %10.5f%10.5f %10.1f %6.1f %8.1f\n",
                 {names.of_index(static_cast<size_t>(x.row - 1)), VB, x.ZSrr.real(), x.ZSrr.imag(), std::abs(x.PS0),
                  fault_current(x.PS0, VB), 100.0});
  static const LineFormat kShareRow("%10s %-15s %10.5f%10.5f %10.1f %6.1f %8.1f\n");
  std::string number;
  for (const FaultContribution& c : x.contributions) {
    if (!listed(x, c)) continue;
    const Complex P = c.PS * x.PS0;
    const Complex Z = 1000.0 / P;  // the impedance behind this share
    kShareRow.append_to(rows, {tag(c), contribution_name(m, x, c, number), Z.real(), Z.imag(), std::abs(P),
                               fault_current(P, VB), 100.0 * std::abs(c.PS)});
  }
  s.out(rows);
  report.print("\n短絡母線ノード：%d\n", {FB});
  report.write(rows);
}

void all_nodes_table(Session& s, OutputFile& report, const std::vector<FaultAtNode>& faults, bool on_console) {
  const NetworkModel& m = s.model;
  const std::string heading = "\n短絡母線ノード：全ノード" +
                              format("\n%10s %15s %20s %10s %10s\n",
                                     {"BUS NAME", "BUS kV", "INPEDANSE(R + jX)", "FAULT(MVA)", "RATIO(%)"});
  if (on_console) {
    s.out("\n短絡容量計算結果\n");
    s.out("\n入力ファイル名:%s\n", {m.xfname});
    s.out(heading);
  }
  report.write(heading);

  const NodeNames names(m);
  static const LineFormat kNodeRow("%10.10s %15s %10.5f%10.5f %10.1f %10.1f\n");  // the name cut as above
  static const LineFormat kShareRow("%10s %-15s %10.5f%10.5f %10.1f %10.1f\n");
  // Each node's rows: the nodes are made side by side (make_rows).
  const auto node_rows = [&](size_t first, size_t last, std::string& rows) {
    std::string number;  // the text of a node's number, kept for the nodes of the block
    for (size_t k = first; k < last; ++k) {
      const FaultAtNode& x = faults[k];
      rows += kRule;
      kNodeRow.append_to(rows, {names.of_index(static_cast<size_t>(x.row - 1)), "", x.ZSrr.real(), x.ZSrr.imag(),
                                std::abs(x.PS0), 100.0});
      for (const FaultContribution& c : x.contributions) {
        if (!listed(x, c)) continue;
        const Complex P = c.PS * x.PS0;
        const Complex Z = 1000.0 / P;
        kShareRow.append_to(rows, {tag(c), contribution_name(m, x, c, number), Z.real(), Z.imag(), std::abs(P),
                                   100.0 * std::abs(c.PS)});
      }
    }
  };
  constexpr size_t kNodeBytes = 512;  // a rule, the node's row and a few shares
  make_rows(
      s.workers, faults.size(), node_rows,
      [&](std::string_view piece) {
        if (on_console) s.out(piece);
        report.write(piece);
      },
      RowBlocks{256, 2048, 16, kNodeBytes});  // rounds of some 1.5 MB: a node takes five lines or so
}

}  // namespace

FaultAtNode fault_at_node(const NetworkModel& m, const NetworkFactor& factor, int r) {
  // ZS is symmetric (Y is, transposition never conjugating): row r is column r.
  const std::vector<Complex> ZS_r = factor.impedance_column(r);
  const std::vector<BranchEnd> ends = branch_ends(m)[static_cast<size_t>(r - 1)];
  return fault(m, r, ZS_r[static_cast<size_t>(r - 1)], ends,
               [&ZS_r](const BranchEnd& end) { return ZS_r[static_cast<size_t>(end.other - 1)]; });
}

std::vector<FaultAtNode> fault_at_every_node(const NetworkModel& m, const NetworkFactor& factor) {
  const PatternImpedances ZS = factor.pattern_impedances();
  const std::vector<std::vector<BranchEnd>> ends = branch_ends(m);
  std::vector<FaultAtNode> faults;
  faults.reserve(m.NN.size());
  for (int r = 1; r <= m.node_count(); ++r) {
    faults.push_back(fault(m, r, ZS.diagonal[static_cast<size_t>(r - 1)], ends[static_cast<size_t>(r - 1)],
                           [&ZS](const BranchEnd& end) { return ZS.between[static_cast<size_t>(end.branch - 1)]; }));
  }
  return faults;
}

void short_circuit_capacity(Session& s, std::int32_t xd_case, std::int32_t node, std::int32_t bus_kv) {
  NetworkModel& m = s.model;
  if (!has_generator_data(s, kShortCircuitUse)) return;
  const bool asked = xd_case == 0;
  std::int32_t CASE = xd_case;
  std::int32_t FB = node;
  if (asked) {
    CASE = ask_reactance_choice(s);
    FB = ask_node_or_branch(s, "\n短絡母線ノード番号(一括計算は [0] or [Ok Enter]）：%d\n");
  }
  if (!valid_reactance_choice(s, CASE)) return;

  int r = 0;
  double VB = 0.0;
  if (FB != 0) {
    r = m.node_row(FB);
    if (r == 0) {
      refuse(s, "\n短絡母線ノードがありません。キーを押して下さい。！！！！\n");
      return;
    }
    s.out("短絡母線ノード：%d(%d) 選択されました\n", {FB, r});
    if (asked) {
      s.out("\n短絡母線の電圧：");
      VB = read_real_number(s, "VB");
    } else {
      VB = bus_kv;
    }
  }

  announce_computation(s);
  const std::string path = report_path(s, "fault", FB);
  std::optional<OutputFile> report = open_report(s, path, kTitle);
  if (!report) return;
  if (!apply_generator_ties(s, *report, CASE, kShortCircuitUse)) return;

  const NetworkFactor factor(m);  // Y = ZN + C·inv(ZB)·Cᵀ, once for every fault node
  print_solve_warnings(s, factor.warnings());
  if (FB != 0) {
    single_node_table(s, *report, fault_at_node(m, factor, r), FB, VB);
  } else {
    all_nodes_table(s, *report, fault_at_every_node(m, factor), asked);
  }
  close_report(s, *report);
  end_with_report(s, path);
}

}  // namespace orv
