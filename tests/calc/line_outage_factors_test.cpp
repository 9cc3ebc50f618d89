// Line-outage distribution factors: equal parallel paths sharing 50 %, the
// circuit handling of a double-circuit line, the refusals, and every factor
// checked against the change between two DC power flows on a meshed network.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "calc/dc_power_flow.h"
#include "calc/line_outage_factors.h"
#include "front/record_reader.h"
#include "runtime/failure.h"
#include "support/calc_network.h"

namespace orv {
namespace {

using test::FakeSession;
using test::contains;
using test::load_records;

using OutageRun = test::ReportSession;

const std::string kHeading = "         線路名 (  線路番号) cct 分流比(%)\n";

// Line 1 (X = 0.1) opened between nodes 1 and 2, which two equal branches of
// X = 0.2 also join: each takes half of its flow.
TEST(LineOutageFactors, EqualParallelBranchesShareHalfEach) {
  OutageRun run;
  load_records(run.f, "B 1 1 2 1 0 0.1 L1\nB 2 1 2 1 0.02 0.2 P1\nB 3 1 2 1 0.02 0.2 P2\nN 1 0 0 X\n");
  line_outage_factors(run.f.s, 1, 0);
  const std::string rows = kHeading +
                           "             P1 (         2)   1   50.0(%)\n"
                           "             P2 (         3)   1   50.0(%)\n";
  EXPECT_TRUE(contains(run.f.console.out,
                  "             L1 が選択されました\n             L1 は1 回線です。\n"
                  "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n"
                  "\n送電線開放時の分流係数計算結果\n\n入力ファイル名:net.dat\n\n開放ブランチ名：L1\n\n" +
                      rows))
      << run.f.console.out;
  EXPECT_TRUE(contains(run.dir.read("bunryu1.out"), "入力ファイル名:net.dat\n開放ブランチ名：L1\n\n" + rows));
  EXPECT_EQ(run.f.console.err, "");
}

// Line 1 has two circuits of X = 0.2 (0.1 together); branch 2, X = 0.2, is
// entered from node 2 to node 1, so its share of the current from 1 to 2 is
// negative. One circuit open: 0.2 against 0.2, half each. Both open: branch 2
// carries everything. Nothing open: 0.1 against 0.2, 2/3 and 1/3.
TEST(LineOutageFactors, DoubleCircuitLine) {
  const std::string half =
      "              D (         1)   2   50.0(%)\n"
      "              S (         2)   1  -50.0(%)\n";
  const std::string all = "              S (         2)   1 -100.0(%)\n";
  const std::string none =
      "              D (         1)   2   66.7(%)\n"
      "              S (         2)   1  -33.3(%)\n";
  const std::string question = "\n　２回線を開放する場合「０」，１回線開放する場合「１」\n\n　回線数を入力して下さい：";
  struct Case {
    std::int32_t circuits;
    const char* input;
    std::string message;
    std::string rows;
    const char* why;
  } cases[] = {
      {kAskCircuits, "1\n", question, half, "answered 1: the other circuit stays with its own impedance"},
      {kAskCircuits, "0\n", question, all, "answered 0: the whole line opens and is not listed"},
      {kAskCircuits, "5\n", question + "\n　回線数が正しくありません\n", none, "another answer: the line stays in service"},
      {1, "", "\n　１回線開放を選択しました\n", half, "parameter 1"},
      {0, "", "\n　２回線開放を選択しました\n", all, "parameter 0"},
      {7, "", "", none, "parameter 7 opens nothing and says nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    OutageRun run(c.input);
    load_records(run.f, "B 1 1 2 2 0 0.2 D\nB 2 2 1 1 0 0.2 S\nN 1 0 0 X\n");
    line_outage_factors(run.f.s, 1, c.circuits);
    const std::string& out = run.f.console.out;
    EXPECT_TRUE(contains(out, "              D は2 回線です。\n" + c.message +
                             "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n"))
        << out;
    EXPECT_TRUE(contains(out, kHeading + c.rows)) << out;
    EXPECT_TRUE(contains(run.dir.read("bunryu1.out"), kHeading + c.rows));
  }
}

TEST(LineOutageFactors, OtherCircuitCountsOpenWholeWithoutAQuestion) {
  for (const char* circuits : {"1", "3"}) {
    SCOPED_TRACE(circuits);
    OutageRun run;
    load_records(run.f, std::string("B 1 1 2 ") + circuits + " 0 0.3 T\nB 2 1 2 1 0 0.2 S\nN 1 0 0 X\n");
    line_outage_factors(run.f.s, 1, kAskCircuits);
    EXPECT_FALSE(contains(run.f.console.out, "回線数を入力"));
    EXPECT_TRUE(contains(run.f.console.out, kHeading + "              S (         2)   1  100.0(%)\n"));
  }
}

TEST(LineOutageFactors, UnreadableCircuitAnswerFails) {
  OutageRun run("x\n");
  load_records(run.f, "B 1 1 2 2 0 0.2 D\nB 2 2 1 1 0 0.2 S\nN 1 0 0 X\n");
  EXPECT_EQ(test::failure_of([&] { line_outage_factors(run.f.s, 1, kAskCircuits); }), msg::kIndexOutOfRange);
  EXPECT_TRUE(contains(run.f.console.err, msg::kNotMatched));
}

TEST(LineOutageFactors, Refusals) {
  struct Case {
    std::int32_t branch;
    const char* out_tail;
    const char* message;
    const char* why;
  } cases[] = {
      {9, "", "\n該当する送電線がありません。キーを押して下さい。！！！！\n", "a branch number not in the table"},
      {2, "\n　開放している線路の分流係数は計算できません。\n",
       "\n　入力データを修正してから計算し直して下さい。キーを押して下さい。！！！！", "a line out of service"},
      {3, "", "\n両端が同じノードの送電線は分流係数を計算できません。キーを押して下さい。！！！！\n",
       "a line whose two ends are one node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    OutageRun run;
    load_records(run.f, "B 1 1 2 1 0 0.1 A\nB 2 1 2 0 0 0.1 OFF\nB 3 2 2 1 0 0.1 SELF\nN 1 0 0 X\n");
    line_outage_factors(run.f.s, c.branch, 0);
    EXPECT_TRUE(run.f.console.out.size() >= std::string(c.out_tail).size() &&
                run.f.console.out.compare(run.f.console.out.size() - std::string(c.out_tail).size(),
                                          std::string::npos, c.out_tail) == 0)
        << run.f.console.out;
    EXPECT_FALSE(contains(run.f.console.out, "計算中です"));
    EXPECT_EQ(run.f.console.err, c.message);
    EXPECT_EQ(run.f.console.slept_ms, 5000);
    EXPECT_FALSE(run.dir.exists("bunryu" + std::to_string(c.branch) + ".out"));
  }
}

TEST(LineOutageFactors, RepeatedBranchNumberOpensTheFirst) {
  OutageRun run;
  load_records(run.f, "B 4 1 2 1 0 0.1 FIRST\nB 4 1 2 1 0 0.1 SECOND\nN 1 0 0 X\n");
  line_outage_factors(run.f.s, 4, 0);
  EXPECT_TRUE(contains(run.f.console.out, "開放ブランチ名：FIRST\n\n" + kHeading +
                                         "         SECOND (         4)   1  100.0(%)\n"));
}

// `text` with the circuit count of branch `number` set to 0.
std::string out_of_service(const std::string& text, int number) {
  std::istringstream lines(text);
  std::string result, line;
  while (std::getline(lines, line)) {
    const std::string record = line + "\n";
    const RecordTokens t = record_tokens(record);
    if (t.size() == 8 && t[0] == "B" && t[1] == std::to_string(number)) {
      line = "B " + std::string(t[1]) + " " + std::string(t[2]) + " " + std::string(t[3]) + " 0 " +
             std::string(t[5]) + " " + std::string(t[6]) + " " + std::string(t[7]);
    }
    result += line + "\n";
  }
  return result;
}

// A meshed network of thirty nodes without resistances, so that the complex
// solve and the DC flows describe one network: a ring of unequal reactances with
// six chords, so that no line is a bridge and every factor weighs impedances.
std::string meshed_network() {
  std::string text;
  int number = 1;
  for (int k = 1; k <= 30; ++k, ++number) {
    text += "B " + std::to_string(number) + " " + std::to_string(k) + " " + std::to_string(k % 30 + 1) + " 1 0 " +
            std::to_string(0.05 + 0.01 * (k % 7)) + " R" + std::to_string(k) + "\n";
  }
  const int chords[][2] = {{1, 10}, {5, 20}, {8, 25}, {12, 28}, {3, 17}, {15, 30}};
  for (const auto& c : chords) {
    text += "B " + std::to_string(number) + " " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " 1 0 " +
            std::to_string(0.08 + 0.02 * (number % 3)) + " C" + std::to_string(number) + "\n";
    ++number;
  }
  for (int k = 1; k <= 30; ++k) {
    text += "N " + std::to_string(k) + " " + (k % 4 == 0 ? "0.8" : "0") + " " + (k % 3 == 0 ? "0.5" : "0.1") +
            " N" + std::to_string(k) + "\n";
  }
  return text;
}

// The factor of branch j for line l equals the change of j's DC flow when l
// opens, divided by l's flow before: two DC power flows, one with the line taken
// out of service, for every line of the meshed network.
TEST(LineOutageFactors, AgreeWithTheChangeBetweenTwoDcFlows) {
  const std::string network = meshed_network();
  auto dc_flows = [](const std::string& text) {
    FakeSession f;
    load_records(f, text);
    NetworkModel& m = f.s.model;
    std::vector<Complex> g(m.NN.size());
    double mismatch = 0.0;
    for (const NodeRecord& r : m.LOAD) {
      g[m.node_row(r.node) - 1] = Complex(0.0, r.generation - r.load);
      mismatch += r.generation - r.load;
    }
    const int swing = m.node_row(1);
    g[swing - 1] -= Complex(0.0, mismatch);
    return compute_dc_flow(m, swing, g).P;
  };
  const std::vector<double> before = dc_flows(network);
  ASSERT_EQ(before.size(), 36u);
  int weighed = 0;  // factors strictly between 0 and 1 in size
  for (int line = 1; line <= 36; ++line) {
    SCOPED_TRACE(line);
    const std::vector<double> after = dc_flows(out_of_service(network, line));

    FakeSession f;
    load_records(f, network);
    const std::vector<Complex> share = outage_currents(f.s.model, line, 0).f;
    for (size_t j = 0; j < before.size(); ++j) {
      if (static_cast<int>(j) + 1 == line) continue;
      EXPECT_NEAR(share[j].imag(), (after[j] - before[j]) / before[line - 1], 1e-9) << "branch " << j + 1;
      EXPECT_NEAR(share[j].real(), 0.0, 1e-12);
      const double size = std::abs(share[j].imag());
      if (size > 0.01 && size < 0.99) ++weighed;
    }
    EXPECT_EQ(share[line - 1], Complex(0, 0)) << "the opened line carries nothing";
  }
  EXPECT_GT(weighed, 36 * 10) << "the network must split most outages over several paths";
}

TEST(LineOutageFactors, AskedBranchDefaultsToTheSearchPick) {
  OutageRun run("\n");
  load_records(run.f, "B 1 1 2 1 0 0.1 A\nB 2 1 2 1 0 0.1 B\nN 1 0 0 X\n");
  run.f.s.settings.mFNO = 2;
  line_outage_factors(run.f.s, 0, kAskCircuits);
  EXPECT_EQ(run.f.console.out.rfind("\n開放ブランチ番号（Ok Enter）：2\nFB = 2 ----> \r\n              B が選択されました\n", 0), 0u)
      << run.f.console.out;
  EXPECT_TRUE(run.dir.exists("bunryu2.out"));
}

}  // namespace
}  // namespace orv
