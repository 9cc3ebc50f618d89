// The short-circuit capacity on networks worked by hand (1000/X at a generator
// node, 21.0 kA at 275 kV and 10 000 MVA, two parallel paths sharing half each),
// the shares of the fault current summing to it at every node as complex values
// and agreeing with a dense inversion, the two tables and their names, the
// prompts, the refusals and the end on a bus voltage of 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calc/short_circuit_capacity.h"
#include "runtime/failure.h"
#include "support/calc_network.h"
#include "support/generator_network.h"

namespace orv {
namespace {

using test::contains;
using test::load_records;

const std::string kHeading =
    "\n  BUS NAME          BUS kV    INPEDANSE(R + jX) FAULT(MVA) IS(kA) RATIO(%)\n" + std::string(77, '-') + "\n";
const std::string kAllHeading =
    "\n短絡母線ノード：全ノード\n  BUS NAME          BUS kV    INPEDANSE(R + jX) FAULT(MVA)   RATIO(%)\n";

// The report and the console with the sign of printed zeros dropped: a real part
// of 0 comes out of the solve as a residue of either sign.
struct FaultRun : test::ReportSession {
  using ReportSession::ReportSession;
  std::string report(std::int32_t node) const {
    return test::signless_zeros(dir.read("fault" + std::to_string(node) + ".out"));
  }
  std::string out() const { return test::signless_zeros(f.console.out); }
};

// Node 1 holds a generator of 500 MVA with Xd'' = 0.05 on its rating, so
// x = 0.05·1000/500 = 0.1 on the system base; node 2 is a dead end behind
// 0.01 + j0.1. At node 1 the branch carries nothing and ZS(1,1) = j0.1: the
// capacity is 1000/0.1 = 10 000 MVA, at 275 kV 10 000/(√3·275) = 20.99 kA, all
// of it through the tie, whose row shows X = 0.1 and R = 0. At node 2,
// ZS(2,2) = 0.01 + j0.2: 1000/|ZS(2,2)| = 4993.76 MVA, 10.48 kA, all of it
// through the branch.
TEST(ShortCircuitCapacity, OneBranchNetworkByHand) {
  const char* network = "B 1 1 2 1 0.01 0.1 A\nG 1 500 0.2 0.1 0.05 GEN\nN 1 0.5 0 ONE\nN 2 0 0 TWO\n";
  struct Case {
    std::int32_t node;
    std::string rows;
    const char* why;
  } cases[] = {
      {1,
       "       ONE           275.0    0.00000   0.10000    10000.0   21.0    100.0\n"
       "         G 1                  0.00000   0.10000    10000.0   21.0    100.0\n",
       "a fault at the generator node: 1000/X, the whole current through the tie"},
      {2,
       "       TWO           275.0    0.01000   0.20000     4993.8   10.5    100.0\n"
       "         T A                  0.01000   0.20000     4993.8   10.5    100.0\n",
       "a fault behind the branch: the generator's reactance and the branch in series"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FaultRun run;
    load_records(run.f, network);
    short_circuit_capacity(run.f.s, 3, c.node, 275);
    const std::string node_line = "\n短絡母線ノード：" + std::to_string(c.node) + "\n";
    EXPECT_TRUE(contains(run.out(), "\n短絡容量計算結果\n\n入力ファイル名:net.dat\n" + node_line + kHeading + c.rows))
        << run.out();
    EXPECT_TRUE(contains(run.report(c.node),
                         "       1    0.50000    0.40000    0.20000    0.10000          GEN     ON\n" + node_line +
                             kHeading + c.rows + "\n演算時間："));
    EXPECT_EQ(run.f.console.err, "");
  }
}

// Two equal branches of j0.2 join node 1 to a generator of j0.1 at node 2; a
// third is out of service. ZS(1,1) = j0.1 + j0.2/2 = j0.2, 5000 MVA, and each
// branch carries half, behind an impedance of j0.4. At 154 kV: 18.7 kA and
// 9.4 kA. Node 1 has no record and no tie: it is named by its number and has no
// tie row.
TEST(ShortCircuitCapacity, ParallelBranchesShareHalfEachAndOneOutOfServiceNone) {
  FaultRun run;
  load_records(run.f, "B 1 1 2 1 0 0.2 P1\nB 2 1 2 1 0 0.2 P2\nB 3 1 2 0 0 0.2 OFF\nG 2 1000 0.1 0.1 0.1 G\nN 2 0.5 0 TWO\n");
  short_circuit_capacity(run.f.s, 1, 1, 154);
  EXPECT_TRUE(contains(run.report(1), kHeading +
                                          "         1           154.0    0.00000   0.20000     5000.0   18.7    100.0\n"
                                          "         T P1                 0.00000   0.40000     2500.0    9.4     50.0\n"
                                          "         T P2                 0.00000   0.40000     2500.0    9.4     50.0\n"
                                          "\n演算時間："))
      << run.report(1);
}

// At every node of the example network, the shares of the branches and of the
// tie sum to the fault current (Kirchhoff's current law at the fault node, as
// complex values and before the printing threshold: Σ PS = −1), and ZS(r,r) and
// every share agree with the dense inversion of Y. The run over every node,
// which reads only ZS on the pattern of Y, gives what the single-node run gives
// from one column.
TEST(ShortCircuitCapacity, SharesSumToTheFaultCurrentAndAgreeWithTheDenseInverse) {
  const test::TiedExample example;
  const NetworkModel& m = example.m;
  const ComplexMatrix& ZS = example.ZS;
  const NetworkFactor factor(m);
  const std::vector<FaultAtNode> every = fault_at_every_node(m, factor);
  ASSERT_EQ(every.size(), 12u);
  for (int r = 1; r <= m.node_count(); ++r) {
    SCOPED_TRACE("node " + std::to_string(m.NN[r - 1]));
    const FaultAtNode& x = every[r - 1];
    EXPECT_LT(std::abs(x.ZSrr - ZS.at(r, r)), 1e-12);
    EXPECT_LT(std::abs(x.PS0 + 1000.0 / ZS.at(r, r)), 1e-9);
    Complex sum = 0.0;
    for (const FaultContribution& c : x.contributions) {
      sum += c.PS;
      if (c.branch == 0) continue;
      EXPECT_NE(m.LL[c.branch - 1], 0.0) << "a branch out of service shares nothing";
      const IncidenceColumn& ends = m.C[c.branch - 1];
      const int j = ends.sending_row == r ? ends.receiving_row : ends.sending_row;
      EXPECT_LT(std::abs(c.PS - (ZS.at(r, j) - ZS.at(r, r)) / m.ZB[c.branch - 1]), 1e-12);
    }
    EXPECT_LT(std::abs(sum + 1.0), 1e-12);

    const FaultAtNode single = fault_at_node(m, factor, r);
    EXPECT_LT(std::abs(single.ZSrr - x.ZSrr), 1e-12);
    ASSERT_EQ(single.contributions.size(), x.contributions.size());
    for (size_t k = 0; k < x.contributions.size(); ++k) {
      EXPECT_EQ(single.contributions[k].branch, x.contributions[k].branch);
      EXPECT_LT(std::abs(single.contributions[k].PS - x.contributions[k].PS), 1e-12);
    }
  }
}

// Every node of a generator node 1234567 and a dead end 2: a name longer than
// 10 bytes cut, a tie row naming the node by "%G", a branch name longer than 15
// bytes widening its row, the kV column blank. The console shows the table only
// when the parameters were asked.
TEST(ShortCircuitCapacity, EveryNodeTableNamesAndConsole) {
  const char* network =
      "B 1 1234567 2 1 0 0.1 A-VERY-LONG-BRANCH-NAME\nG 1234567 1000 0.1 0.1 0.1 G\nN 1234567 0.5 0 ABCDEFGHIJKLMN\n";
  const std::string blank(15, ' ');
  const std::string rule = std::string(77, '-') + "\n";
  const std::string table = kAllHeading + rule + "ABCDEFGHIJ " + blank +
                            "    0.00000   0.10000    10000.0      100.0\n"
                            "         G 1.23457E+06        0.00000   0.10000    10000.0      100.0\n" +
                            rule + "         2 " + blank +
                            "    0.00000   0.20000     5000.0      100.0\n"
                            "         T A-VERY-LONG-BRANCH-NAME    0.00000   0.20000     5000.0      100.0\n";
  FaultRun given;
  load_records(given.f, network);
  short_circuit_capacity(given.f.s, 3, 0, 110);
  EXPECT_TRUE(contains(given.report(0), table + "\n演算時間：")) << given.report(0);
  EXPECT_FALSE(contains(given.f.console.out, "全ノード")) << "given parameters: the report only";
  EXPECT_FALSE(contains(given.f.console.out, "短絡母線の電圧")) << "no bus voltage for every node";

  FaultRun asked("3\n\n");
  load_records(asked.f, network);
  short_circuit_capacity(asked.f.s, 0, 0, 0);
  EXPECT_TRUE(contains(asked.out(), "\n短絡容量計算結果\n\n入力ファイル名:net.dat\n" + table + "\n計算結果は「"))
      << asked.out();
  EXPECT_FALSE(contains(asked.f.console.out, "短絡母線の電圧"));
}

// The questions when the first parameter is 0: the reactance without a default,
// the fault node with the picked number as its default, the bus voltage.
TEST(ShortCircuitCapacity, AskedParameters) {
  FaultRun run("2\n\n275\n");
  load_records(run.f, "B 1 1 2 1 0 0.1 A\nG 1 1000 0.1 0.1 0.1 G\nN 1 0.5 0 ONE\n");
  run.f.s.settings.mFNO = 2;
  short_circuit_capacity(run.f.s, 0, 0, 0);
  EXPECT_EQ(run.f.console.out.rfind("\n背後Ｘｄを選べ 1:xd 2:xd' 3:xd''：CASE = 2\r\n"
                                    "\n短絡母線ノード番号(一括計算は [0] or [Ok Enter]）：2\nFB = 2 ----> \r\n"
                                    "短絡母線ノード：2(2) 選択されました\n"
                                    "\n短絡母線の電圧：VB = 275\r\n"
                                    "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n",
                                    0),
            0u)
      << run.f.console.out;
  EXPECT_TRUE(contains(run.report(2), "発電機定数    :Xd'\n"));
  EXPECT_TRUE(contains(run.report(2), "         2           275.0")) << "node 2 has no record";
}

TEST(ShortCircuitCapacity, Refusals) {
  const char* network = "B 1 1 2 1 0 0.1 A\nG 1 1000 0.1 0.1 0.1 G\nN 1 0.5 0 ONE\n";
  const std::string out_of_range = "\n１～３の範囲で選んでください。キーを押して下さい。！！！！\n";
  struct Case {
    const char* records;
    const char* input;
    std::int32_t a, b;
    std::string message;
    const char* why;
  } cases[] = {
      {"B 1 1 2 1 0 0.1 A\nN 1 0 0 X\n", "", 0, 0,
       "\n発電機に関するデータが存在しませんので計算できません。\nキーを押して下さい。！！！！\n",
       "no generators: refused before any prompt"},
      {network, "\n9\n", 0, 0, out_of_range, "an empty reactance answer gives 0, refused before the node is looked up"},
      {network, "", 4, 9, out_of_range, "a given choice of 4"},
      {network, "", 3, 9, "\n短絡母線ノードがありません。キーを押して下さい。！！！！\n", "a fault node not in the network"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FaultRun run(c.input);
    load_records(run.f, c.records);
    short_circuit_capacity(run.f.s, c.a, c.b, 275);
    EXPECT_EQ(run.f.console.err, c.message);
    EXPECT_EQ(run.f.console.slept_ms, 5000);
    EXPECT_FALSE(contains(run.f.console.out, "計算中です"));
    EXPECT_FALSE(run.dir.exists("fault" + std::to_string(c.b) + ".out"));
  }
  FaultRun guard;
  load_records(guard.f, "B 1 1 2 1 0 0.1 A\nN 1 0 0 X\n");
  short_circuit_capacity(guard.f.s, 0, 0, 0);
  EXPECT_EQ(guard.f.console.out, "") << "no prompt before the guard";
}

// A bus voltage of 0 for one fault node: the fault current divides by zero after
// the console's three opening lines; the report keeps its header, its
// input-file line and the generator table.
TEST(ShortCircuitCapacity, BusVoltageZeroDividesByZero) {
  const std::string table =
      "入力ファイル名:net.dat\n発電機定数    :Xd''\n発電機定数\n"
      "        NO         PG         Xd        Xd'       Xd''        GNAME ON/OFF\n"
      "         1    0.50000    0.10000    0.10000    0.10000            G     ON\n";
  for (const char* input : {"", "3\n1\n\n"}) {
    SCOPED_TRACE(*input ? "an empty answer at the bus voltage prompt" : "a given bus voltage of 0");
    FaultRun run(input);
    load_records(run.f, "B 1 1 2 1 0 0.1 A\nG 1 1000 0.1 0.1 0.1 G\nN 1 0.5 0 ONE\n");
    EXPECT_EQ(test::failure_of([&] { short_circuit_capacity(run.f.s, *input ? 0 : 3, 1, 0); }), msg::kDivideByZero);
    const std::string tail = "\n短絡容量計算結果\n\n入力ファイル名:net.dat\n\n短絡母線ノード：1\n";
    const std::string& out = run.f.console.out;
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), tail.size())), tail);
    const std::string report = run.report(1);
    EXPECT_EQ(report.substr(report.find("入力ファイル名:")), table);
  }
}

// A generator without a node record stops the run: no elapsed-time line, no end
// message, and the menu keeps the earlier report for key O.
TEST(ShortCircuitCapacity, GeneratorWithoutNodeRecordStopsTheRun) {
  FaultRun run;
  load_records(run.f, "B 1 1 2 1 0 0.1 A\nG 1 1000 0.1 0.1 0.1 G\nG 2 1000 0.1 0.1 0.1 H\nN 1 0.5 0 ONE\n");
  run.f.s.settings.mMODE = "コンソールモード";
  run.f.s.settings.mOUTFILE = "old.out";
  short_circuit_capacity(run.f.s, 3, 1, 275);
  const std::string report = run.report(1);
  const std::string missing = "* 2 発電機ノード番号に対するＮカードなし\n";
  ASSERT_GE(report.size(), missing.size());
  EXPECT_EQ(report.substr(report.size() - missing.size()), missing) << "the report ends at the message";
  EXPECT_FALSE(contains(report, "演算時間"));
  EXPECT_FALSE(contains(run.f.console.out, "短絡容量計算結果"));
  EXPECT_EQ(run.f.console.err, "\n計算を中断します。キーを押して下さい。！！！！\n");
  EXPECT_EQ(run.f.s.settings.mOUTFILE, "old.out");
}

}  // namespace
}  // namespace orv
