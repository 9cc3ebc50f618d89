// Voltage and current distribution: the voltage sub-menu or the given parameters,
// the generator ties, one factor of Y, the injection by kind, one solve, and the
// node and branch tables, formatted once for the console and the report.
#include "calc/voltage_distribution.h"

#include <optional>
#include <string>

#include "calc/generator_ties.h"
#include "calc/node_names.h"
#include "services/calculation_dialogue.h"
#include "runtime/row_blocks.h"
#include "services/console_services.h"

namespace orv {

namespace {

const std::string kRule = std::string(77, '-') + "\n";

// The disturbance and its node number as the sub-menu leaves them.
struct Choice {
  Disturbance d;
  std::int32_t FB = 0;
};

// The voltage sub-menu, pass after pass until a node of the network is chosen.
// Nothing when the answer is 0 or the input has ended (each further read would be
// empty too, so the menu is not drawn again). An answer without a number warns
// and drops the rest of its line (scan_input), then the sub-menu comes again.
std::optional<Choice> voltage_sub_menu(Session& s) {
  const NetworkModel& m = s.model;
  Choice c;
  for (;;) {
    clear_screen(s);
    for (const char* text : {"\n*******  電圧分布計算メニュー ********\n", "\n　　１：短絡故障時の電圧分布\n",
                             "\n　　２：インラッシュ時の電圧分布\n", "\n　　３：調相設備投入時の電圧変化\n",
                             "\n　　０：終　　　了\n", "\n　　　実行番号を選べ："}) {
      s.out(text);
    }
    const ScanList k = scan_input(s, "%d");
    if (k.empty() && !k.unmatched) return std::nullopt;  // standard input has ended
    const std::optional<std::int32_t> answer = k.empty() ? std::nullopt : std::optional(k.integer(1, "k"));
    if (answer == 0) return std::nullopt;
    if (answer == 1) {
      c.FB = ask_node_or_branch(s, "\n短絡母線ノード番号（Ok Enter）：%d\n");
    } else if (answer == 2) {
      c.FB = ask_node_or_branch(s, "\n変圧器加圧ノード番号（Ok Enter）：%d\n");
      s.out("\nインラッシュ容量（Ｔｒ容量×倍率）MVA：");
      c.d.mva = scan_input(s, "%d").integer(1, "in");
    } else if (answer == 3) {
      c.FB = ask_node_or_branch(s, "\n調相設備投入ノード番号（Ok Enter）：%d\n");
      s.out("\n調相設備容量(MVA) +SR -SC：");
      c.d.mva = scan_input(s, "%d").integer(1, "in");
    }
    // Any other answer keeps the node of the pass before, and looks it up again.
    c.d.kind = answer.value_or(0);
    if (c.FB == 0) continue;
    c.d.row = m.node_row(c.FB);
    if (c.d.row == 0) {
      // Not a refusal of the run: the sub-menu comes again.
      pause_message(s, kNodeNotFound, s.settings.mWAIT);
      continue;
    }
    s.out("ノード：%d(%d) 選択されました\n", {c.FB, c.d.row});
    return c;
  }
}

std::optional<std::string_view> title_of(std::int32_t kind) {
  switch (kind) {
    case 1:
      return "短絡故障時の電圧電流分布計算結果";
    case 2:
      return "インラッシュ時の電圧分布計算結果";
    case 3:
      return "調相設備投入時の電圧変動計算結果";
    default:
      return std::nullopt;  // the report begins with the input-file line
  }
}

// The rows of the two tables are made side by side (make_rows).
std::string node_table(Workers& workers, const NetworkModel& m, const std::vector<Complex>& e) {
  const NodeNames names(m);
  std::string text =
      format("%15s %20s %10s %20s %5s\n", {"BUS NAME", "V + jV(pu)", "V(pu)", "⊿v(v + jv)(%)", "⊿v(%)"}) + kRule;
  // "%15.15s": the name right-aligned in its 15 bytes, a longer one cut to them.
  static const LineFormat kRow("%15.15s %10.5f%10.5f %10.5f %10.1f%10.1f %5.1f\n");
  text.reserve(text.size() + m.NN.size() * 75);  // a row's bytes
  const auto rows = [&](size_t first, size_t last, std::string& out) {
    for (size_t j = first; j < last; ++j) {
      const Complex V = 1.0 + e[j];        // every node at 1 + j0 before the disturbance
      const Complex drop = -100.0 * e[j];  // a fall of voltage shows positive
      kRow.append_to(out, {names.of_index(j), V.real(), V.imag(), std::abs(V), drop.real(), drop.imag(),
                           100.0 * std::abs(e[j])});
    }
  };
  make_rows(workers, m.NN.size(), rows, [&text](std::string_view piece) { text += piece; });
  return text;
}

std::string branch_table(Workers& workers, const NetworkModel& m, const std::vector<Complex>& f) {
  std::string text = format("\n%15s %20s %10s\n", {"BRANCH NAME", "I + jI(pu)", "I(pu)"}) + kRule;
  static const LineFormat kRow("%15s %10.5f%10.5f %10.5f\n");
  text.reserve(text.size() + f.size() * 48);  // a row's bytes with a name of up to 15
  const auto rows = [&](size_t first, size_t last, std::string& out) {
    for (size_t j = first; j < last; ++j) kRow.append_to(out, {m.NAME[j], f[j].real(), f[j].imag(), std::abs(f[j])});
  };
  make_rows(workers, f.size(), rows, [&text](std::string_view piece) { text += piece; });
  return text;
}

}  // namespace

NetworkSolution disturbance_response(const NetworkFactor& factor, const Disturbance& d) {
  const long n = factor.node_count();
  std::vector<Complex> g(static_cast<size_t>(n));
  const bool injects = d.kind >= 1 && d.kind <= 3;
  if (injects && d.row == 0) {
    if (d.kind == 1) runtime_failure(msg::kNotSuitableIndex, "ZS(0, 0)", {{"ZS", n, n}});
    runtime_failure(msg::kNotSuitableIndex, "g(0)", {{"g", n, 1}});
  }
  const size_t q = static_cast<size_t>(d.row - 1);
  if (d.kind == 1) g[q] = -1.0 / factor.impedance_column(d.row)[q];  // e(q) = ZS(q,q)·g(q) = −1
  if (d.kind == 2 || d.kind == 3) g[q] = Complex(0.0, 0.001 * d.mva);  // MVA / 1000 as +j current
  return factor.solve(g);  // e = inv(Y)·g, f = inv(ZB)·Cᵀ·e
}

void voltage_distribution(Session& s, std::int32_t xd_case, std::int32_t kind, std::int32_t node,
                          std::int32_t mva) {
  NetworkModel& m = s.model;
  if (!has_generator_data(s, kVoltageUse)) return;
  Disturbance d{kind, 0, static_cast<double>(mva)};
  std::int32_t FB = node;
  if (xd_case == 0) {
    const std::optional<Choice> choice = voltage_sub_menu(s);
    if (!choice) return;
    d = choice->d;
    FB = choice->FB;
  } else if (FB != 0) {
    d.row = m.node_row(FB);
    if (d.row == 0) {
      refuse(s, kNodeNotFound);
      return;
    }
    s.out("ノード：%d(%d) 選択されました\n", {FB, d.row});
  }
  const std::int32_t CASE = xd_case == 0 ? ask_reactance_choice(s) : xd_case;
  if (!valid_reactance_choice(s, CASE)) return;

  announce_computation(s);
  const std::string path = report_path(s, "voltage", FB);
  std::optional<OutputFile> report = open_report(s, path, title_of(d.kind));
  if (!report) return;
  if (!apply_generator_ties(s, *report, CASE, kVoltageUse)) return;

  const NetworkFactor factor(m);  // Y = ZN + C·inv(ZB)·Cᵀ
  print_solve_warnings(s, factor.warnings());
  const NetworkSolution x = disturbance_response(factor, d);

  s.out("電圧電流分布計算結果\n");
  s.out("入力ファイル名:%s\n", {m.xfname});
  s.out("短絡・機器投入ノード：%d\n", {FB});
  report->print("\n短絡・機器投入ノード：%d\n", {FB});
  const std::string nodes = node_table(s.workers, m, x.e);
  const std::string branches = branch_table(s.workers, m, x.f);
  s.out(nodes);
  report->write(nodes);
  s.out(branches);
  report->write(branches);
  close_report(s, *report);
  end_with_report(s, path);
}

}  // namespace orv
