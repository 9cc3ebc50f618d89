// Line-outage distribution factors: the line opened, a unit current from its
// sending to its receiving end through the rest of the network.
#include "calc/line_outage_factors.h"

#include <cmath>
#include <string>

#include "calc/distribution_shares.h"
#include "services/calculation_dialogue.h"
#include "calc/network_solve.h"
#include "services/console_services.h"

namespace orv {

namespace {

// The console question on a line of two circuits.
std::int32_t ask_circuit_choice(Session& s) {
  s.out("\n　２回線を開放する場合「０」，１回線開放する場合「１」\n");
  s.out("\n　回線数を入力して下さい：");
  const ScanList k = scan_input(s, "%d");
  const std::int32_t choice = k.integer(1, "k");
  if (choice != kOpenWholeLine && choice != kOpenOneCircuit) s.out("\n　回線数が正しくありません\n");
  return choice;
}

// Rows of every branch whose share reaches 1 % of the unit current.
std::string share_rows(const NetworkModel& m, const std::vector<Complex>& f) {
  std::string text = format("%15s (%10s) %3s %6s(%%)\n", {"線路名", "線路番号", "cct", "分流比"});
  for (size_t j = 0; j < f.size(); ++j) {
    if (reaches_one_percent(f[j])) text += share_row(m, j, f);
  }
  return text;
}

}  // namespace

NetworkSolution outage_currents(NetworkModel& m, int i, std::int32_t choice) {
  IncidenceColumn& line = m.C[static_cast<size_t>(i - 1)];
  const int sending = line.sending_row;
  const int receiving = line.receiving_row;
  if (choice == kOpenWholeLine) line = IncidenceColumn{};  // the line takes no part
  tie_to_ground(m, receiving);
  // One of two circuits open: the other keeps its place with one circuit's impedance.
  if (choice == kOpenOneCircuit) m.ZB[static_cast<size_t>(i - 1)] *= 2.0;
  std::vector<Complex> g(m.NN.size());
  g[static_cast<size_t>(sending - 1)] = Complex(0.0, 1.0);
  return solve_network(m, g);
}

void line_outage_factors(Session& s, std::int32_t branch, std::int32_t circuits) {
  NetworkModel& m = s.model;
  const std::int32_t FB = branch != 0 ? branch : ask_node_or_branch(s, "\n開放ブランチ番号（Ok Enter）：%d\n");
  const int i = m.branch_row(FB);
  if (i == 0) {
    refuse(s, kBranchNotFound);
    return;
  }
  const std::string& name = m.NAME[static_cast<size_t>(i - 1)];
  const double LL = m.LL[static_cast<size_t>(i - 1)];
  s.out("%15s が選択されました\n", {name});
  s.out("%15s は%d 回線です。\n", {name, static_cast<long>(std::lround(LL))});

  std::int32_t choice = kOpenWholeLine;
  if (LL == 0.0) {
    s.out("\n　開放している線路の分流係数は計算できません。\n");
    refuse(s, "\n　入力データを修正してから計算し直して下さい。キーを押して下さい。！！！！");
    return;
  }
  // Its column of C has only the -1 entry: no end to drive the current into.
  const Branch& ends = m.CC[static_cast<size_t>(i - 1)];
  if (ends.sending == ends.receiving) {
    refuse(s, "\n両端が同じノードの送電線は分流係数を計算できません。キーを押して下さい。！！！！\n");
    return;
  }
  if (LL == 2.0 && circuits == kAskCircuits) {
    choice = ask_circuit_choice(s);
  } else if (LL == 2.0) {
    choice = circuits;
    if (choice == kOpenWholeLine) s.out("\n　２回線開放を選択しました\n");
    if (choice == kOpenOneCircuit) s.out("\n　１回線開放を選択しました\n");
  }

  announce_computation(s);
  const NetworkSolution x = outage_currents(m, i, choice);
  print_solve_warnings(s, x.warnings);
  const std::vector<Complex>& f = x.f;

  const std::string path = report_path(s, "bunryu", FB);
  std::optional<OutputFile> report = open_report(s, path, "送電線開放時の分流係数計算結果");
  if (!report) return;
  s.out("\n送電線開放時の分流係数計算結果\n");
  s.out("\n入力ファイル名:%s\n", {m.xfname});
  s.out("\n開放ブランチ名：%s\n\n", {name});
  report->print("開放ブランチ名：%s\n\n", {name});
  const std::string rows = share_rows(m, f);
  s.out(rows);
  report->write(rows);
  close_report(s, *report);
  end_with_report(s, path);
}

}  // namespace orv
