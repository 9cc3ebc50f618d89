// The voltage and current distribution on a network worked by hand (a fault,
// and equipment of ±100 MVA mirrored around 1 + j0), the fault's voltages
// against a dense inversion and its currents against Kirchhoff's current law at
// every node, the kinds that inject nothing, the names, the voltage sub-menu
// through piped answers, the refusals and the two runtime failures.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/generator_ties.h"
#include "calc/voltage_distribution.h"
#include "runtime/failure.h"
#include "support/calc_network.h"
#include "support/generator_network.h"

namespace orv {
namespace {

using test::contains;
using test::load_records;

// Node 1 holds a generator of x = 0.1 on the system base, node 2 is a dead end
// behind 0.01 + j0.1: ZS(1,1) = ZS(1,2) = j0.1, ZS(2,2) = 0.01 + j0.2.
const char* const kNetwork = "B 1 1 2 1 0.01 0.1 A\nG 1 1000 0.1 0.1 0.1 GEN\nN 1 0.5 0 ONE\nN 2 0 0 TWO\n";

const std::string kRule = std::string(77, '-') + "\n";
const std::string kNodeHeading = "       BUS NAME           V + jV(pu)      V(pu)       ⊿v(v + jv)(%) ⊿v(%)\n" + kRule;
const std::string kBranchHeading = "\n    BRANCH NAME           I + jI(pu)      I(pu)\n" + kRule;
const std::string kMenu =
    "\n*******  電圧分布計算メニュー ********\n\n　　１：短絡故障時の電圧分布\n\n　　２：インラッシュ時の電圧分布\n"
    "\n　　３：調相設備投入時の電圧変化\n\n　　０：終　　　了\n\n　　　実行番号を選べ：";
const std::string kOutOfRange = "\n１～３の範囲で選んでください。キーを押して下さい。！！！！\n";

// The report and the console with the sign of printed zeros dropped.
struct VoltageRun : test::ReportSession {
  using ReportSession::ReportSession;
  std::string report(std::int32_t node) const {
    return test::signless_zeros(dir.read("voltage" + std::to_string(node) + ".out"));
  }
  bool wrote(std::int32_t node) const { return dir.exists("voltage" + std::to_string(node) + ".out"); }
  std::string out() const { return test::signless_zeros(f.console.out); }
};

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A fault at node 2 draws g(2) = −1/ZS(2,2); the branch carries all of it,
// f = 1/ZS(2,2) = 0.24938 − j4.98753. Node 1 stands at
// 1 − ZS(1,2)/ZS(2,2) = 0.50125 − j0.02494. Equipment of +100 MVA at node 2
// injects j0.1: e(2) = ZS(2,2)·j0.1 = −0.02 + j0.001, e(1) = j0.1·j0.1 = −0.01,
// and the branch carries −j0.1 towards node 2; −100 MVA mirrors every change.
TEST(VoltageDistribution, NetworkByHand) {
  struct Case {
    std::int32_t kind, mva;
    const char* title;
    std::string nodes, branches;
    const char* why;
  } cases[] = {
      {1, 0, "短絡故障時の電圧電流分布計算結果",
       "            ONE    0.50125  -0.02494    0.50187       49.9       2.5  49.9\n"
       "            TWO    0.00000   0.00000    0.00000      100.0       0.0 100.0\n",
       "              A    0.24938  -4.98753    4.99376\n", "a fault: zero voltage at the fault node"},
      {3, 100, "調相設備投入時の電圧変動計算結果",
       "            ONE    0.99000   0.00000    0.99000        1.0       0.0   1.0\n"
       "            TWO    0.98000   0.00100    0.98000        2.0      -0.1   2.0\n",
       "              A    0.00000  -0.10000    0.10000\n", "a shunt reactor of 100 MVA: j0.1 injected"},
      {3, -100, "調相設備投入時の電圧変動計算結果",
       "            ONE    1.01000   0.00000    1.01000       -1.0       0.0   1.0\n"
       "            TWO    1.02000  -0.00100    1.02000       -2.0       0.1   2.0\n",
       "              A    0.00000   0.10000    0.10000\n", "a shunt capacitor of 100 MVA: the mirror image"},
      {2, 0, "インラッシュ時の電圧分布計算結果",
       "            ONE    1.00000   0.00000    1.00000        0.0       0.0   0.0\n"
       "            TWO    1.00000   0.00000    1.00000        0.0       0.0   0.0\n",
       "              A    0.00000   0.00000    0.00000\n", "an inrush of 0 MVA changes nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VoltageRun run;
    load_records(run.f, kNetwork);
    voltage_distribution(run.f.s, 3, c.kind, 2, c.mva);
    const std::string tables = kNodeHeading + c.nodes + kBranchHeading + c.branches;
    EXPECT_TRUE(contains(run.out(), "ノード：2(2) 選択されました\n"));
    EXPECT_TRUE(contains(run.out(), "電圧電流分布計算結果\n入力ファイル名:net.dat\n短絡・機器投入ノード：2\n" + tables +
                                        "\n計算結果は「"))
        << run.out();
    const std::string report = run.report(2);
    EXPECT_EQ(report.find(std::string(" ") + c.title + "  ORVELLA"), 66u) << report;
    EXPECT_TRUE(contains(report, "\n短絡・機器投入ノード：2\n" + tables + "\n演算時間：")) << report;
    EXPECT_EQ(run.f.console.err, "");
  }
}

// At every fault node of the example network, every other node stands at
// 1 − ZS(j,q)/ZS(q,q) with ZS from the dense inversion, and the branch currents
// meet Kirchhoff's current law at every node: what leaves a node through its
// branches is its injection less its tie's current, so nothing at a node
// without a tie, the tie's current at a generator node, the fault current at
// the fault node.
TEST(VoltageDistribution, FaultAgreesWithTheDenseInverseAndKirchhoff) {
  const test::TiedExample example;
  const NetworkModel& m = example.m;
  const ComplexMatrix& ZS = example.ZS;
  const NetworkFactor factor(m);
  const int n = m.node_count();
  for (int q = 1; q <= n; ++q) {
    SCOPED_TRACE("fault at node " + std::to_string(m.NN[q - 1]));
    const NetworkSolution x = disturbance_response(factor, {1, q, 0.0});
    std::vector<Complex> leaving(static_cast<size_t>(n));
    for (size_t i = 0; i < m.C.size(); ++i) {
      if (m.C[i].sending_row) leaving[m.C[i].sending_row - 1] += x.f[i];
      if (m.C[i].receiving_row) leaving[m.C[i].receiving_row - 1] -= x.f[i];
    }
    for (int j = 1; j <= n; ++j) {
      const Complex expected_V = j == q ? Complex(0.0) : 1.0 - ZS.at(j, q) / ZS.at(q, q);
      EXPECT_LT(std::abs(1.0 + x.e[j - 1] - expected_V), 1e-12) << "node " << m.NN[j - 1];
      const Complex g = j == q ? -1.0 / ZS.at(q, q) : Complex(0.0);
      const Complex tie = m.ZN[j - 1] * x.e[j - 1];
      EXPECT_LT(std::abs(leaving[j - 1] - (g - tie)), 1e-9) << "node " << m.NN[j - 1];
    }
  }
}

// Kinds outside 1 to 3 inject nothing and their report has no header; node 0
// searches nothing; a negative node number names the report.
TEST(VoltageDistribution, KindsThatInjectNothing) {
  const std::string unchanged = "    1.00000   0.00000    1.00000        0.0       0.0   0.0\n";
  struct Case {
    std::int32_t kind, node;
    const char* records;
    std::string nodes;
    const char* why;
  } cases[] = {
      {4, 2, kNetwork, "            ONE" + unchanged + "            TWO" + unchanged, "kind 4 at a node of the network"},
      {4, 0, kNetwork, "            ONE" + unchanged + "            TWO" + unchanged, "kind 4 at node 0: no search"},
      {0, -5, "B 1 -5 2 1 0.01 0.1 A\nG -5 1000 0.1 0.1 0.1 GEN\nN -5 0.5 0 MINUS\n",
       "          MINUS" + unchanged + "              2" + unchanged, "kind 0 at node -5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VoltageRun run;
    load_records(run.f, c.records);
    voltage_distribution(run.f.s, 2, c.kind, c.node, 0);
    ASSERT_TRUE(run.wrote(c.node));
    const std::string report = run.report(c.node);
    EXPECT_EQ(report.rfind("入力ファイル名:net.dat\n発電機定数    :Xd'\n", 0), 0u) << report;
    EXPECT_TRUE(contains(report, "\n短絡・機器投入ノード：" + std::to_string(c.node) + "\n" + kNodeHeading + c.nodes +
                                     kBranchHeading + "              A    0.00000   0.00000    0.00000\n"))
        << report;
    EXPECT_EQ(contains(run.out(), "選択されました"), c.node != 0);
  }
}

TEST(VoltageDistribution, Names) {
  VoltageRun run;
  load_records(run.f,
               "B 1 1234567 2 1 0.01 0.1 BRANCH-NAME-LONGER-THAN-15\nG 2 1000 0.1 0.1 0.1 G\n"
               "N 2 0.5 0 NODE-NAME-LONGER-THAN-15\n");
  voltage_distribution(run.f.s, 1, 4, 2, 0);
  const std::string report = run.report(2);
  EXPECT_TRUE(contains(report, kNodeHeading +
                                   "    1.23457E+06    1.00000   0.00000    1.00000        0.0       0.0   0.0\n"
                                   "NODE-NAME-LONGE    1.00000   0.00000    1.00000        0.0       0.0   0.0\n"))
      << "a node without a record by \"%G\", a long name cut at 15 bytes\n" << report;
  EXPECT_TRUE(contains(report, "BRANCH-NAME-LONGER-THAN-15    0.00000   0.00000    0.00000\n"))
      << "a long branch name whole";
}

// The sub-menu, answered one line at a time as through a pipe.
TEST(VoltageDistribution, SubMenuThroughPipedAnswers) {
  const std::string not_found = "\nノードが存在しません。キーを押して下さい。！！！！\n";
  const std::string mismatch = warning_line(msg::kNotMatched) + "\a";  // the fake console's beep
  struct Case {
    const char* input;
    size_t menus;
    size_t node_prompts;
    std::string err;
    std::int32_t report;  // the node whose report is written, or -1 for none
    const char* shows;    // a text on the console
    const char* why;
  } cases[] = {
      {"0\n", 1, 0, "", -1, "", "0 ends at once"},
      {"5\n0\n", 2, 0, "", -1, "", "5 at the first pass asks nothing"},
      {"1\n9\n5\n0\n", 3, 1, not_found + not_found, -1, "\n短絡母線ノード番号（Ok Enter）：0\n",
       "a node not found, then 5 looks the same number up again"},
      {"2\n\n100\n0\n", 2, 1, "", -1, "\n変圧器加圧ノード番号（Ok Enter）：0\nFB = 0 ----> \r\n\nインラッシュ容量（Ｔｒ容量×倍率）MVA：",
       "2 with node 0: the MVA is still asked, then the sub-menu again"},
      {"abc\n0\n", 2, 0, mismatch, -1, "", "letters: warned, their line dropped, the sub-menu again"},
      {"", 1, 0, "", -1, "", "the end of input ends the calculation"},
      {"1\n9\n", 2, 1, not_found, -1, "", "the end of input after a node not found"},
      {"1\n2\n3\n", 1, 1, "", 2, "ノード：2(2) 選択されました\n\n背後Ｘｄを選べ 1:xd 2:xd' 3:xd''：CASE = 3\r\n",
       "a fault at node 2, then the reactance"},
      {"3\n2\n-100\n3\n", 1, 1, "", 2, "\n調相設備容量(MVA) +SR -SC：ノード：2(2) 選択されました\n",
       "equipment of -100 MVA at node 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VoltageRun run(c.input);
    load_records(run.f, kNetwork);
    voltage_distribution(run.f.s, 0, 0, 0, 0);
    const std::string& out = run.f.console.out;
    EXPECT_EQ(out.rfind(kMenu, 0), 0u) << out;
    EXPECT_EQ(count(out, kMenu), c.menus) << out;
    EXPECT_EQ(count(out, "FB = "), c.node_prompts);
    EXPECT_TRUE(contains(out, c.shows)) << out;
    EXPECT_EQ(run.f.console.err, c.err);
    EXPECT_EQ(run.dir.exists("voltage2.out"), c.report == 2);
    EXPECT_FALSE(run.wrote(0));
    EXPECT_FALSE(run.wrote(9));
  }
  VoltageRun capacitor("3\n2\n-100\n3\n");
  load_records(capacitor.f, kNetwork);
  voltage_distribution(capacitor.f.s, 0, 0, 0, 0);
  EXPECT_TRUE(contains(capacitor.report(2), "            TWO    1.02000  -0.00100    1.02000")) << "the MVA answered";
}

TEST(VoltageDistribution, Refusals) {
  const std::string not_found = "\nノードが存在しません。キーを押して下さい。！！！！\n";
  struct Case {
    const char* records;
    const char* input;
    std::int32_t xd_case, node;
    std::string err;
    const char* out;  // the whole console
    const char* why;
  } cases[] = {
      {"B 1 1 2 1 0 0.1 A\nN 1 0 0 X\n", "", 0, 0,
       "\n発電機に関するデータが存在しないので計算できません。\nキーを押して下さい。！！！！\n", "",
       "no generators: refused before the sub-menu"},
      {kNetwork, "", 3, 9, not_found, "", "a given node not in the network"},
      {kNetwork, "", 4, 2, kOutOfRange, "ノード：2(2) 選択されました\n", "a given choice of 4 after the node line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VoltageRun run(c.input);
    load_records(run.f, c.records);
    voltage_distribution(run.f.s, c.xd_case, 1, c.node, 0);
    EXPECT_EQ(run.f.console.err, c.err);
    EXPECT_EQ(run.f.console.out, c.out);
    EXPECT_EQ(run.f.console.slept_ms, 5000);
    EXPECT_FALSE(run.wrote(c.node));
  }
  // An empty reactance answer after the sub-menu gives 0: refused, and the
  // calculation ends instead of showing the sub-menu again.
  VoltageRun asked("1\n2\n\n");
  load_records(asked.f, kNetwork);
  voltage_distribution(asked.f.s, 0, 0, 0, 0);
  EXPECT_EQ(asked.f.console.err, kOutOfRange);
  EXPECT_EQ(count(asked.f.console.out, kMenu), 1u);
  EXPECT_FALSE(asked.wrote(2));
}

TEST(VoltageDistribution, RuntimeFailures) {
  struct Case {
    const char* input;
    std::int32_t xd_case, kind;
    const char* failure;
    const char* why;
  } cases[] = {
      {"2\n2\nx\n", 0, 0, msg::kIndexOutOfRange, "an MVA answer without a number"},
      {"3\n2\n", 0, 0, msg::kIndexOutOfRange, "the input ended at the MVA read"},
      {"", 3, 1, msg::kNotSuitableIndex, "node 0 and a fault: ZS(0, 0)"},
      {"", 3, 2, msg::kNotSuitableIndex, "node 0 and an inrush: g(0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VoltageRun run(c.input);
    load_records(run.f, kNetwork);
    EXPECT_EQ(test::failure_of([&] { voltage_distribution(run.f.s, c.xd_case, c.kind, 0, 100); }), c.failure);
    EXPECT_FALSE(contains(run.f.console.out, "BUS NAME")) << "none of the tables";
    if (c.xd_case == 0) {
      EXPECT_FALSE(run.wrote(2));
      continue;
    }
    const std::string report = run.report(0);
    const std::string table =
        "        NO         PG         XD        XDD       XDDD        GNAME ON/OFF\n"
        "         1    0.50000    0.10000    0.10000    0.10000          GEN     ON\n";
    ASSERT_GE(report.size(), table.size());
    EXPECT_EQ(report.substr(report.size() - table.size()), table) << "the report ends at the generator table";
    EXPECT_TRUE(contains(report, "ORVELLA")) << "with its header";
  }
}

}  // namespace
}  // namespace orv
