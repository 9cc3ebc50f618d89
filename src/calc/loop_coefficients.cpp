// Loop coefficients: a real unit current into one end of the loop with the
// other end tied to ground; the loop impedance is the response between them.
#include "calc/loop_coefficients.h"

#include <cmath>
#include <string>

#include "services/calculation_dialogue.h"
#include "calc/network_solve.h"
#include "services/console_services.h"

namespace orv {

namespace {

// MW round the loop per degree across it: 17.45 / Im(LoopZ); a zero imaginary
// part gives an infinity, printed as +INF or -INF.
constexpr double kMegawattsPerDegree = 17.45;

void print_loop(Session& s, long first_end, long second_end, Complex LoopZ) {
  s.out("%d %30s %d   %6.3f + j%6.3f %%\n",
        {first_end, "<--ループインピーダンス-->", second_end, LoopZ.real(), LoopZ.imag()});
  s.out("%d %30s %d   %6.3f MW/deg\n",
        {first_end, "<--ループ潮流-->", second_end, kMegawattsPerDegree / LoopZ.imag()});
}

void print_title(Session& s) {
  s.out("\nループ潮流計算結果\n");
  s.out("\n入力ファイル名:%s\n", {s.model.xfname});
}

// C with the loop branch `FB` put back: the incidence of every branch in service
// and of every branch numbered FB, as the model build makes it (+1 at the
// sending node, then -1 at the receiving node, so one node keeps the -1).
void rebuild_incidence(NetworkModel& m, std::int32_t FB) {
  for (size_t j = 0; j < m.CC.size(); ++j) {
    IncidenceColumn column;
    if (m.LL[j] != 0.0 || m.CC[j].number == FB) {
      const int sending = m.node_row(m.CC[j].sending);
      const int receiving = m.node_row(m.CC[j].receiving);
      column.sending_row = sending == receiving ? 0 : sending;
      column.receiving_row = receiving;
    }
    m.C[j] = column;
  }
}

}  // namespace

LoopImpedance impedance_between(NetworkModel& m, int from, int to) {
  tie_to_ground(m, to);
  std::vector<Complex> g(m.NN.size());
  g[static_cast<size_t>(from - 1)] = Complex(1.0, 0.0);
  const NetworkSolution x = solve_network(m, g);
  return {x.e[static_cast<size_t>(from - 1)] - x.e[static_cast<size_t>(to - 1)], x.warnings};
}

void loop_at_branch(Session& s, std::int32_t branch) {
  NetworkModel& m = s.model;
  const std::int32_t FB = branch != 0 ? branch : ask_node_or_branch(s, "\nループするブランチ番号（Ok Enter）：%d\n");
  const int i = m.branch_row(FB);
  if (i == 0) {
    refuse(s, kBranchNotFound);
    return;
  }
  const size_t b = static_cast<size_t>(i - 1);
  const std::string& name = m.NAME[b];
  s.out("%15s が選択されました\n", {name});
  s.out("%15s は%2d 回線です。\n", {name, static_cast<long>(std::lround(m.LL[b]))});
  // Its column of C has only the -1 entry: no end to drive the current into.
  if (m.CC[b].sending == m.CC[b].receiving) {
    refuse(s, "\n両端が同じノードのブランチはループ係数を計算できません。キーを押して下さい。！！！！\n");
    return;
  }

  announce_computation(s);
  if (m.LL[b] == 0.0) rebuild_incidence(m, FB);
  const IncidenceColumn ends = m.C[b];
  m.C[b] = IncidenceColumn{};  // the branch takes no part; its impedance is added whole
  const LoopImpedance between = impedance_between(m, ends.sending_row, ends.receiving_row);
  print_solve_warnings(s, between.warnings);
  const Complex LoopZ = m.ZB[b] + between.Z;

  print_title(s);
  s.out("\nループ点のブランチ名：%s (%10.0f)\n\n", {name, double(m.CC[b].number)});
  print_loop(s, m.CC[b].sending, m.CC[b].receiving, LoopZ);
  end_without_report(s);
}

void loop_between_nodes(Session& s, std::int32_t own_end, std::int32_t other_end) {
  NetworkModel& m = s.model;
  const bool asked = own_end == 0;
  std::int32_t FF = own_end;
  if (asked) {
    s.out("\nループ係数を求める自端ノード番号：");
    FF = read_number(s, "FF");
  }
  const int from = m.node_row(FF);
  if (from == 0) {
    refuse(s, "\n自端のノードが存在しません。キーを押して下さい。！！！！\n");
    return;
  }
  std::int32_t FT = other_end;
  if (asked) {
    s.out("\nループ係数を求める相手端ノード番号：");
    FT = read_number(s, "FT");
  }
  const int to = m.node_row(FT);
  if (to == 0) {
    refuse(s, "\n相手端のノードが存在しません。キーを押して下さい。！！！！\n");
    return;
  }

  announce_computation(s);
  const LoopImpedance between = impedance_between(m, from, to);
  print_solve_warnings(s, between.warnings);
  const Complex LoopZ = between.Z;

  print_title(s);
  print_loop(s, FF, FT, LoopZ);
  end_without_report(s);
}

}  // namespace orv
