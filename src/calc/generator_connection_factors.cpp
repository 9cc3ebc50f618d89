// Generator-connection distribution factors: a unit current from the connection
// node to the swing node through the network as loaded.
#include "calc/generator_connection_factors.h"

#include <string>

#include "calc/distribution_shares.h"
#include "services/calculation_dialogue.h"
#include "calc/network_solve.h"
#include "services/console_services.h"

namespace orv {

NetworkSolution connection_currents(NetworkModel& m, int swing_row, int connection_row) {
  tie_to_ground(m, swing_row);
  std::vector<Complex> g(m.NN.size());
  g[static_cast<size_t>(connection_row - 1)] = Complex(0.0, 1.0);
  return solve_network(m, g);
}

void generator_connection_factors(Session& s, std::int32_t swing_node, std::int32_t connection_node) {
  NetworkModel& m = s.model;
  std::int32_t node = connection_node;
  if (swing_node != 0) {
    m.SWNODE = swing_node;
  } else {
    // A swing node from a load-flow deck, or from an earlier answer since the
    // last load, is not asked again.
    if (m.SWNODE == 0) {
      s.out("\nスィングノード番号:");
      m.SWNODE = edit_number(s, m.SWNODE, "SWNODE");
    }
    node = ask_node_or_branch(s, "\n発電機並入ノード番号（Ok Enter）：%d\n");
  }
  const int connection_row = m.node_row(node);
  const int swing_row = m.node_row(m.SWNODE);
  if (connection_row == 0) {
    refuse(s, "\n該当する発電機並入ノードがありません。キーを押して下さい。！！！！\n");
    return;
  }
  if (swing_row == 0) {
    refuse(s, "\n該当するスィングノードがありません。キーを押して下さい。！！！！\n");
    return;
  }
  s.out("スィングノード　：%d(%d) \n", {m.SWNODE, swing_row});
  s.out("発電機並入ノード：%d(%d) 選択されました\n", {node, connection_row});

  announce_computation(s);
  const NetworkSolution x = connection_currents(m, swing_row, connection_row);
  print_solve_warnings(s, x.warnings);
  const std::vector<Complex>& f = x.f;

  const std::string path = report_path(s, "gen", node);
  std::optional<OutputFile> report = open_report(s, path, "発電機並入時の潮流分流係数計算結果");
  if (!report) return;
  s.out("\n潮流分流比計算結果\n");
  s.out("\n入力ファイル名:%s\n", {m.xfname});
  s.out("スィングノード　：%d\n", {m.SWNODE});
  s.out("発電機並入ノード：%d\n", {node});
  report->print("スィングノード　：%d\n", {m.SWNODE});
  report->print("発電機並入ノード：%d\n", {node});
  // The report's rows carry the branch's two node numbers as well.
  std::string console_rows, report_rows;
  static const LineFormat kReportRow("%15s (%10.0f) %10.0f-%10.0f %3g %6.1f(%%)\n");
  for (size_t j = 0; j < f.size(); ++j) {
    if (!reaches_one_percent(f[j])) continue;
    console_rows += share_row(m, j, f);
    kReportRow.append_to(report_rows, {m.NAME[j], double(m.CC[j].number), double(m.CC[j].sending), double(m.CC[j].receiving),
                           m.LL[j], 100.0 * f[j].imag()});
  }
  s.out(console_rows);
  report->write(report_rows);
  close_report(s, *report);
  end_with_report(s, path);
}

}  // namespace orv
