// Generator table and ground ties: each generator's node records decide its state
// and its reactances on the system base; the chosen one ties the node to ground.
#include "calc/generator_ties.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "calc/node_names.h"
#include "services/calculation_dialogue.h"
#include "services/console_services.h"

namespace orv {

const GeneratorTableUse kShortCircuitUse = {
    "\n発電機に関するデータが存在しませんので計算できません。\nキーを押して下さい。！！！！\n",
    {"Xd", "Xd'", "Xd''"},
    10,
    "* %d 発電機ノード番号に対するＮカードなし\n",
    "* %d 発電機ノード番号の発電機定格が０ＭＶＡです\n",
};

const GeneratorTableUse kVoltageUse = {
    "\n発電機に関するデータが存在しないので計算できません。\nキーを押して下さい。！！！！\n",
    {"XD", "XDD", "XDDD"},
    12,
    "%d 発電機ノード番号に対するＮカードがありません\n",
    "%d 発電機ノード番号の発電機定格が０ＭＶＡです\n",
};

namespace {

// A generator that stops the calculation: its message in the report and on the
// console, then the abort message; the report keeps what it holds.
bool abort_ties(Session& s, OutputFile& report, const std::string& message) {
  report.write(message);
  s.out(message);
  refuse(s, "\n計算を中断します。キーを押して下さい。！！！！\n");
  report.close();
  return false;
}

}  // namespace

const char* reactance_name(std::int32_t CASE) {
  static const char* const GENXD[] = {"Xd", "Xd'", "Xd''"};
  return GENXD[CASE - 1];
}

bool has_generator_data(Session& s, const GeneratorTableUse& use) {
  if (!s.model.GEN.empty()) return true;
  refuse(s, use.no_generators);
  return false;
}

std::int32_t ask_reactance_choice(Session& s) {
  s.out("\n背後Ｘｄを選べ 1:xd 2:xd' 3:xd''：");
  return read_number(s, "CASE");
}

bool valid_reactance_choice(Session& s, std::int32_t CASE) {
  if (CASE >= 1 && CASE <= 3) return true;
  refuse(s, "\n１～３の範囲で選んでください。キーを押して下さい。！！！！\n");
  return false;
}

bool apply_generator_ties(Session& s, OutputFile& report, std::int32_t CASE, const GeneratorTableUse& use) {
  NetworkModel& m = s.model;
  report.print("発電機定数    :%s\n", {reactance_name(CASE)});
  report.write("発電機定数\n");
  report.print("%10s %10s %10s %10s %10s %12s %6s\n",
               {"NO", "PG", use.labels[0], use.labels[1], use.labels[2], "GNAME", "ON/OFF"});

  // The node records of each node number, in file order: every generator reads
  // its own, so the step stays linear in generators plus node records.
  std::unordered_map<std::int32_t, std::vector<const NodeRecord*>> records_of;
  for (const NodeRecord& record : m.LOAD) records_of[record.node].push_back(&record);
  const std::vector<const NodeRecord*> none;

  for (const Generator& generator : m.GEN) {
    const std::int32_t G = generator.node;
    const std::string GNAME = fitted(generator.name, static_cast<size_t>(use.name_width));
    // Every record of the node is listed; the last one leaves the reactances.
    std::array<double, 3> X{};
    bool matched = false;
    const auto found = records_of.find(G);
    for (const NodeRecord* const record_of_node : found == records_of.end() ? none : found->second) {
      const NodeRecord& record = *record_of_node;
      matched = true;
      const double PG = record.generation;
      const bool on = PG != 0.0;
      if (on && generator.rating == 0.0) return abort_ties(s, report, format(use.zero_rating, {G}));
      X = {0.0, 0.0, 0.0};
      if (on) {
        const double scale = 1000.0 / generator.rating;  // own rating to the 1000 MVA base
        X = {scale * generator.xd, scale * generator.xd_transient, scale * generator.xd_subtransient};
      }
      static const LineFormat kRow("%10d %10.5f %10.5f %10.5f %10.5f %12s %6s\n");
      report.print(kRow, {G, PG, X[0], X[1], X[2], GNAME, on ? "ON" : "OFF"});
    }
    if (!matched) return abort_ties(s, report, format(use.no_node_record, {G}));

    const double x = X[static_cast<size_t>(CASE - 1)];
    if (x == 0.0) continue;  // out of service, or no reactance of the chosen kind
    const int k = m.node_row(G);
    if (k == 0) {
      const std::string line = format("*%9d 発電機ノード番号が独立\n", {G});
      report.write(line);
      s.out(line);
      continue;
    }
    m.ZN[static_cast<size_t>(k - 1)] = Complex(0.0, -1.0 / x);  // 1/(jx), replacing the entry
  }
  return true;
}

}  // namespace orv
