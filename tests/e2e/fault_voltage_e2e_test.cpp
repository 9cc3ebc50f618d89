// End-to-end runs of the short-circuit capacity and the voltage and current
// distribution: reports of a network worked by hand, the runtime failures with
// their status and partial report, the voltage sub-menu from the console menu,
// and the bundled example.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "support/generator_network.h"
#include "support/tool_run.h"

namespace orv::test {
namespace {

// Node 1 holds a generator of 500 MVA with Xd'' = 0.05 on its rating, x = 0.1 on
// the system base; node 2 is a dead end behind 0.01 + j0.1, so
// ZS(2,2) = 0.01 + j0.2 and ZS(1,2) = j0.1.
const char* const kNetwork = "B 1 1 2 1 0.01 0.1 A\nG 1 500 0.2 0.1 0.05 GEN\nN 1 0.5 0 ONE\nN 2 0 0 TWO\n";

const std::string kRule = std::string(77, '-') + "\n";

std::string generator_table(const char* labels) {
  return std::string("発電機定数    :Xd''\n発電機定数\n") + labels +
         "         1    0.50000    0.40000    0.20000    0.10000          GEN     ON\n";
}
const std::string kFaultGenerators =
    generator_table("        NO         PG         Xd        Xd'       Xd''        GNAME ON/OFF\n");
const std::string kVoltageGenerators =
    generator_table("        NO         PG         XD        XDD       XDDD        GNAME ON/OFF\n");

// The report from its input-file line on, times masked and zero signs dropped.
std::string body(const std::string& report) {
  const size_t start = report.find("入力ファイル名:");
  return start == std::string::npos ? report : signless_zeros(mask_report_times(report.substr(start)));
}

// The network written as net.dat in `dir`, then orvelcalc run there with `args`.
ToolRun run_on_network(const TempDir& dir, const std::vector<std::string>& args) {
  dir.write("net.dat", kNetwork);
  return run_tool(dir, args);
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Shows that batch runs on the network write these reports and console tails
// (zero signs dropped): a short-circuit capacity at node 2 and 275 kV of
// 1000/|0.01 + j0.2| = 4993.8 MVA and 4993.8/(√3·275) = 10.5 kA, all of it over
// branch A; a fault at node 2 that leaves node 2 at zero and node 1 at
// 1 − ZS(1,2)/ZS(2,2) = 0.50125 − j0.02494, with the fault current
// 1/ZS(2,2) = 0.24938 − j4.98753 in branch A.
TEST(FaultVoltageEndToEnd, BatchReportsByHand) {
  const std::string fault_table =
      "\n  BUS NAME          BUS kV    INPEDANSE(R + jX) FAULT(MVA) IS(kA) RATIO(%)\n" + kRule +
      "       TWO           275.0    0.01000   0.20000     4993.8   10.5    100.0\n"
      "         T A                  0.01000   0.20000     4993.8   10.5    100.0\n";
  const std::string voltage_tables =
      "       BUS NAME           V + jV(pu)      V(pu)       ⊿v(v + jv)(%) ⊿v(%)\n" + kRule +
      "            ONE    0.50125  -0.02494    0.50187       49.9       2.5  49.9\n"
      "            TWO    0.00000   0.00000    0.00000      100.0       0.0 100.0\n"
      "\n    BRANCH NAME           I + jI(pu)      I(pu)\n" +
      kRule + "              A    0.24938  -4.98753    4.99376\n";
  const std::string computing = "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n";
  struct Case {
    std::vector<std::string> args;
    std::string title, path, body, console_tail;
  } cases[] = {
      {{"net.dat", "5", "3", "2", "275", "0"}, "短絡容量計算結果", "out/fault2.out",
       "入力ファイル名:net.dat\n" + kFaultGenerators + "\n短絡母線ノード：2\n" + fault_table,
       "短絡母線ノード：2(2) 選択されました\n" + computing +
           "\n短絡容量計算結果\n\n入力ファイル名:net.dat\n\n短絡母線ノード：2\n" + fault_table},
      {{"net.dat", "6", "3", "1", "2", "0"}, "短絡故障時の電圧電流分布計算結果", "out/voltage2.out",
       "入力ファイル名:net.dat\n" + kVoltageGenerators + "\n短絡・機器投入ノード：2\n" + voltage_tables,
       "ノード：2(2) 選択されました\n" + computing +
           "電圧電流分布計算結果\n入力ファイル名:net.dat\n短絡・機器投入ノード：2\n" + voltage_tables},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TempDir dir;
    const ToolRun run = run_on_network(dir, c.args);
    EXPECT_EQ(run.status, 0);
    const std::string report = dir.read(c.path);
    EXPECT_EQ(report.find(" " + c.title + "  ORVELLA  Ver 2.13a  \n"), 66u) << report;
    expect_same_text(c.body + "\n演算時間：<seconds>秒\n", body(report), c.path);
    EXPECT_TRUE(ends_with(signless_zeros(run.out), c.console_tail + "\n計算結果は「" + c.path + "」に出力しました。\n"))
        << run.out;
    EXPECT_EQ(run.err, "");
  }
}

// Shows that the runtime failures end with status -1 and their message, the
// console without the tables, and the report on disk with its header, its
// input-file line and the generator table: a bus voltage of 0 after the
// console's three opening lines, and a fault at node 0.
TEST(FaultVoltageEndToEnd, RuntimeFailuresKeepThePartialReport) {
  struct Case {
    std::vector<std::string> args;
    const char* failure;
    std::string title, path, generators, console_tail;
  } cases[] = {
      {{"net.dat", "5", "3", "2", "0", "0"}, "Can't divide by zero", "短絡容量計算結果", "out/fault2.out",
       kFaultGenerators, "\n短絡容量計算結果\n\n入力ファイル名:net.dat\n\n短絡母線ノード：2\n"},
      {{"net.dat", "6", "3", "1", "0", "0"}, "Not a suitable index", "短絡故障時の電圧電流分布計算結果",
       "out/voltage0.out", kVoltageGenerators, "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TempDir dir;
    const ToolRun run = run_on_network(dir, c.args);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.err.find(c.failure), std::string::npos) << run.err;
    EXPECT_TRUE(ends_with(run.out, c.console_tail)) << run.out;
    const std::string report = dir.read(c.path);
    EXPECT_NE(report.find(" " + c.title + "  ORVELLA"), std::string::npos);
    expect_same_text("入力ファイル名:net.dat\n" + c.generators, body(report), c.path);
  }
}

// Shows that a kind outside 1 to 3 writes a report without a header.
TEST(FaultVoltageEndToEnd, BatchKindWithoutHeader) {
  TempDir dir;
  const ToolRun run = run_on_network(dir, {"net.dat", "6", "3", "4", "2", "0"});
  EXPECT_EQ(run.status, 0);
  const std::string report = dir.read("out/voltage2.out");
  EXPECT_EQ(report.rfind("入力ファイル名:net.dat\n" + kVoltageGenerators + "\n短絡・機器投入ノード：2\n", 0), 0u) << report;
}

// Shows that menu key 6 opens the voltage sub-menu and that its answers, piped
// one a line, lead to a report, back to the main menu, or to the end of input.
TEST(FaultVoltageEndToEnd, MenuVoltageSubMenu) {
  const std::string sub_menu = "\n　　　実行番号を選べ：";
  const std::string main_menu = "            実行番号を選べ：";
  struct Case {
    const char* input;
    bool report;
    size_t sub_menus;
    const char* why;
  } cases[] = {
      {"6\n1\n2\n3\n\nS\n", true, 1,
       "a fault at node 2 with Xd'': the report, a key for the end message, then S"},
      {"6\n0\nS\n", false, 1, "0 returns to the main menu"},
      {"6\n", false, 1, "the end of input in the sub-menu ends the calculation, then the menu ends"},
      {"6\nx\n0\nS\n", false, 2, "letters: the sub-menu again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    dir.write("net.dat", kNetwork);
    dir.write("getfile", "net.dat\n");
    const ToolRun run = run_tool(dir, {}, c.input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.exists("out/voltage2.out"), c.report);
    size_t n = 0;
    for (size_t at = run.out.find(sub_menu); at != std::string::npos; at = run.out.find(sub_menu, at + 1)) ++n;
    EXPECT_EQ(n, c.sub_menus) << run.out;
    EXPECT_NE(run.out.rfind(main_menu), run.out.find(main_menu)) << "the main menu comes back";
  }
}

// Shows that both calculations run on the bundled example: the shares of the
// fault current at node 103 add up to 100 %, and node 103 stands at zero.
TEST(FaultVoltageEndToEnd, BundledExample) {
  TempDir dir;
  dir.write("ring12.dat", example("ring12.dat"));
  const ToolRun fault = run_tool(dir, {"ring12.dat", "5", "3", "103", "275", "0"});
  ASSERT_EQ(fault.status, 0);
  const std::string report = dir.read("out/fault103.out");
  std::istringstream rows(report.substr(report.find("RATIO(%)")));
  std::string line;
  double shares = 0.0;
  int branches = 0;
  while (std::getline(rows, line)) {
    if (line.rfind("         T ", 0) != 0) continue;
    shares += std::stod(line.substr(line.size() - 8));
    ++branches;
  }
  EXPECT_EQ(branches, 4) << "the four branches at node 103";
  EXPECT_NEAR(shares, 100.0, 0.2);

  const ToolRun voltage = run_tool(dir, {"ring12.dat", "6", "3", "1", "103", "0"});
  ASSERT_EQ(voltage.status, 0);
  EXPECT_NE(signless_zeros(dir.read("out/voltage103.out"))
                .find("          SOUTH    0.00000   0.00000    0.00000      100.0       0.0 100.0\n"),
            std::string::npos);
}

}  // namespace
}  // namespace orv::test
