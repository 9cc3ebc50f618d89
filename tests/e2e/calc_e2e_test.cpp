// End-to-end runs of the calculations: whole reports compared with texts worked
// out by hand, the batch and menu ends and questions, and the bundled example's
// flows balanced at every node.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "support/tool_run.h"

namespace orv::test {
namespace {

// A ring of three equal reactances X = 0.1 (the resistances play no part in the
// DC flow and an equal part in the outage factors).
const char* const kRing =
    "B 1 1 2 1 0.01 0.1 A\n"
    "B 2 2 3 1 0.01 0.1 B\n"
    "B 3 3 1 1 0.01 0.1 C\n"
    "N 1 0.2 0.0 ONE\n"
    "N 2 0.0 0.3 TWO\n"
    "N 3 0.0 0.0 THREE\n";

std::string header(const std::string& title, const std::string& mode = "") {
  const std::string rule(65, '/');
  return rule + "\n " + title + "  ORVELLA  Ver 2.13a  " + mode + "\n\n       作成日時：<time>\n\n" +
         std::string(17, ' ') + "url:http://orvella.example/index.html\n" + rule + "\n";
}

// Node 2 draws 0.3; the swing node 1 makes 0.2 and takes the mismatch -0.1, so
// it sends 0.3: 2/3 straight to node 2 (0.2), 1/3 round through node 3 (0.1).
// θ2 = -0.2·0.1 = -0.02 rad (-1.15°), θ3 = -0.1·0.1 = -0.01 rad (-0.57°). The
// swing node's angle is 0; the tool prints it with the sign of a rounding
// residue, which these texts ignore (ignore_zero_signs).
const std::string kRingFlowBody =
    "入力ファイル名:ring.dat\n"
    "スイングノード：1\n"
    "<ノードデータ>\n"
    "        NO         PG         PL        NNAME\n"
    "         1    0.20000    0.00000          ONE\n"
    "         2    0.00000    0.30000          TWO\n"
    "         3    0.00000    0.00000        THREE\n"
    "----------------------------------------------------------\n"
    "     TOTAL    0.20000    0.30000 ミスマッチ   -0.10000\n"
    "SWING NODE\n"
    "         1    0.20000    0.00000 変更前\n"
    "         1    0.30000    0.00000 変更後\n"
    "\n"
    "<ノード位相>\n"
    "   NODE NO    θ(rad)    θ(deg)            NODE NAME\n"
    "----------+----------+----------+-------------------+\n"
    "         1      0.000        0.0                  ONE\n"
    "         2     -0.020       -1.1                  TWO\n"
    "         3     -0.010       -0.6                THREE\n"
    "\n"
    "<ブランチ潮流>\n"
    "\n"
    " BRANCH NO       FROM         TO C      P(pu)      P(MW)     BRANCH NAME\n"
    "----------+----------+----------+-+----------+----------+---------------+\n"
    "         1          1          2 1    0.20000        200               A\n"
    "         2          2          3 1   -0.10000       -100               B\n"
    "         3          3          1 1   -0.10000       -100               C\n"
    "\n"
    "演算時間：<seconds>秒\n";

// Shows that a batch DC power flow writes the report by hand, confirms the swing
// node and ends with the report's path on standard output.
TEST(CalcEndToEnd, BatchDcPowerFlowReport) {
  TempDir dir;
  dir.write("ring.dat", kRing);
  const ToolRun run = run_tool(dir, {"ring.dat", "7", "1", "0", "0", "0"});
  EXPECT_EQ(run.status, 0);
  expect_same_text(header("ＤＣフロー計算結果") + kRingFlowBody,
                   ignore_zero_signs(mask_report_times(dir.read("out/flow1.out"))), "out/flow1.out");
  const std::string tail =
      "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n"
      "ノード：1(1) 選択されました\n"
      "\n計算結果は「out/flow1.out」に出力しました。\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
  EXPECT_EQ(run.err, "");
}

// Shows that a first argument 0 asks for the swing node also in batch mode, puts
// the tables on the console and still ends in the batch form.
TEST(CalcEndToEnd, BatchRunWithZeroAsks) {
  TempDir dir;
  dir.write("ring.dat", kRing);
  const ToolRun run = run_tool(dir, {"ring.dat", "7", "0", "0", "0", "0"}, "1\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\nスイング母線（Ok Enter）：0\nFB = 0 ----> 1\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ＤＣフロー計算結果\n入力ファイル名:ring.dat\nスイングノード：1\n"
                         "   NODE NO    θ(rad)    θ(deg)            NODE NAME\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("         3          3          1 1   -0.10000       -100               C\n"
                         "\n計算結果は「out/flow1.out」に出力しました。\n"),
            std::string::npos);
  EXPECT_EQ(run.err, "");
}

// Shows that the line-outage report of line 1 lists the two branches of the
// remaining path round the ring, each carrying the whole current against its
// direction.
TEST(CalcEndToEnd, BatchLineOutageReport) {
  TempDir dir;
  dir.write("ring.dat", kRing);
  const ToolRun run = run_tool(dir, {"ring.dat", "1", "1", "0", "0", "0"});
  EXPECT_EQ(run.status, 0);
  const std::string rows =
      "         線路名 (  線路番号) cct 分流比(%)\n"
      "              B (         2)   1 -100.0(%)\n"
      "              C (         3)   1 -100.0(%)\n";
  expect_same_text(header("送電線開放時の分流係数計算結果") + "入力ファイル名:ring.dat\n開放ブランチ名：A\n\n" + rows +
                       "\n演算時間：<seconds>秒\n",
                   mask_report_times(dir.read("out/bunryu1.out")), "out/bunryu1.out");
  EXPECT_NE(run.out.find("\n送電線開放時の分流係数計算結果\n\n入力ファイル名:ring.dat\n\n開放ブランチ名：A\n\n" + rows +
                         "\n計算結果は「out/bunryu1.out」に出力しました。\n"),
            std::string::npos)
      << run.out;
}

// Shows that a refusal in batch mode is shown on standard error, writes no report
// and ends with status 3.
TEST(CalcEndToEnd, BatchRefusalWritesNoReport) {
  TempDir dir;
  dir.write("ring.dat", kRing);
  const ToolRun run = run_tool(dir, {"ring.dat", "1", "8", "0", "0", "0"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "\n該当する送電線がありません。キーを押して下さい。！！！！\n");
  EXPECT_FALSE(dir.exists("out/bunryu8.out"));
}

// Shows that a menu run asks for the swing node, writes the report with the
// menu mode in its header and ends by waiting for a key under the message that
// names the report.
TEST(CalcEndToEnd, MenuRunEndsWithTheKeyWait) {
  TempDir dir;
  dir.write("ring.dat", kRing);
  dir.write("getfile", "ring.dat\n");
  // Menu key 7, the keys 1 and Enter at the swing prompt, a key for the end
  // message, then S to leave.
  const ToolRun run = run_tool(dir, {}, "7\n1\n\nS\n");
  EXPECT_EQ(run.status, 0);
  expect_same_text(header("ＤＣフロー計算結果", "コンソールモード") + kRingFlowBody,
                   ignore_zero_signs(mask_report_times(dir.read("out/flow1.out"))), "out/flow1.out");
  const std::string message = "\n計算結果は「out/flow1.out」に出力しました。\nキーを押して下さい。！！！！\n";
  EXPECT_EQ(run.err, message + "\r" + std::string(message.size(), ' ') + "\r");
  EXPECT_NE(run.out.find("\nスイング母線（Ok Enter）：0\nFB = 0 ----> 1\r\n"), std::string::npos);
}

// Shows that batch runs of the generator-connection factors and of the loop
// between two nodes with a first argument 0 ask their questions and end in the
// batch form.
TEST(CalcEndToEnd, BatchRunsWithZeroAskAndEndInBatchForm) {
  TempDir dir;
  dir.write("ring.dat", kRing);
  const ToolRun connection = run_tool(dir, {"ring.dat", "2", "0", "0", "0", "0"}, "1\n3\n");
  EXPECT_EQ(connection.status, 0);
  EXPECT_NE(connection.out.find("\nスィングノード番号:SWNODE = 0 ----> 1\r\n"
                                "\n発電機並入ノード番号（Ok Enter）：0\nFB = 0 ----> 3\r\n"),
            std::string::npos)
      << connection.out;
  // Node 3 sends 2/3 straight to the swing node 1 over C and 1/3 round over B and A.
  const std::string tail =
      "              A (         1)   1  -33.3(%)\n"
      "              B (         2)   1  -33.3(%)\n"
      "              C (         3)   1   66.7(%)\n"
      "\n計算結果は「out/gen3.out」に出力しました。\n";
  ASSERT_GE(connection.out.size(), tail.size());
  EXPECT_EQ(connection.out.substr(connection.out.size() - tail.size()), tail);
  EXPECT_NE(dir.read("out/gen3.out").find("              C (         3)          3-         1   1   66.7(%)\n"),
            std::string::npos);

  const ToolRun loop = run_tool(dir, {"ring.dat", "4", "0", "5", "0", "0"}, "1\n2\n");
  EXPECT_EQ(loop.status, 0);
  EXPECT_NE(loop.out.find("\nループ係数を求める自端ノード番号：FF = 1\r\n"
                          "\nループ係数を求める相手端ノード番号：FT = 2\r\n"),
            std::string::npos)
      << loop.out;
  const std::string loop_tail = "   0.007 + j 0.067 %\n"
                                "1               <--ループ潮流--> 2   261.750 MW/deg\n"
                                "\n\n計算終了しました！！！！\n";
  ASSERT_GE(loop.out.size(), loop_tail.size());
  EXPECT_EQ(loop.out.substr(loop.out.size() - loop_tail.size()), loop_tail);
  EXPECT_EQ(loop.err, "");
}

// Shows that the menu asks for the swing node at every run of the
// generator-connection factors after a record-format file, since every run
// reloads the file and the load sets SWNODE to 0.
TEST(CalcEndToEnd, MenuAsksTheSwingNodeAtEveryRun) {
  TempDir dir;
  dir.write("ring.dat", kRing);
  dir.write("getfile", "ring.dat\n");
  const ToolRun run = run_tool(dir, {}, "2\n1\n3\n\n2\n1\n2\n\nS\n");
  EXPECT_EQ(run.status, 0);
  const std::string question = "\nスィングノード番号:SWNODE = 0 ----> 1\r\n";
  const size_t first = run.out.find(question);
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_NE(run.out.find(question, first + question.size()), std::string::npos);
  EXPECT_TRUE(dir.exists("out/gen3.out"));
  EXPECT_TRUE(dir.exists("out/gen2.out"));
}

// Shows that after a load-flow deck, whose swing-node line sets SWNODE, the
// generator-connection factors ask only for the connection node and give the
// rows of the same network in the record format; and that the DC power flow
// refuses the deck, which has no node records, before asking anything.
TEST(CalcEndToEnd, LoadFlowDeckSwingNode) {
  TempDir dir;
  dir.write("ring12.deck", example("ring12.deck"));
  dir.write("ring12.dat", example("ring12.dat"));
  const ToolRun deck = run_tool(dir, {"ring12.deck", "2", "0", "0", "0", "0"}, "109\n");
  EXPECT_EQ(deck.status, 0);
  EXPECT_EQ(deck.out.find("スィングノード番号:"), std::string::npos) << deck.out;
  EXPECT_NE(deck.out.find("\n発電機並入ノード番号（Ok Enter）：0\nFB = 0 ----> 109\r\nスィングノード　：101(1) \n"),
            std::string::npos);
  const std::string deck_rows = dir.read("out/gen109.out");
  const ToolRun records = run_tool(dir, {"ring12.dat", "2", "101", "109", "0", "0"});
  EXPECT_EQ(records.status, 0);
  const std::string record_rows = dir.read("out/gen109.out");
  const auto rows = [](const std::string& report) {
    return ignore_zero_signs(mask_report_times(report.substr(report.find("発電機並入ノード：109\n"))));
  };
  expect_same_text(rows(record_rows), rows(deck_rows), "rows of gen109.out");

  const ToolRun flow = run_tool(dir, {"ring12.deck", "7", "0", "0", "0", "0"});
  EXPECT_EQ(flow.err, "\n発電機出力・負荷データが存在しないので計算できません。\nキーを押して下さい。！！！！\n");
  EXPECT_EQ(flow.out.find("スイング母線"), std::string::npos);
}

// Shows that the DC power flow of the bundled example balances at every node:
// the flows leaving a node add up to its generation minus its load, the swing
// node's after the mismatch.
TEST(CalcEndToEnd, ExampleFlowsBalanceAtEveryNode) {
  TempDir dir;
  dir.write("ring12.dat", example("ring12.dat"));
  const ToolRun run = run_tool(dir, {"ring12.dat", "7", "101", "0", "0", "0"});
  ASSERT_EQ(run.status, 0);
  std::istringstream report(dir.read("out/flow101.out"));
  std::map<int, double> injection, outflow;
  std::string line;
  enum { kNone, kNodes, kBranches } section = kNone;
  while (std::getline(report, line)) {
    if (line == "<ノードデータ>") section = kNodes;
    if (line == "<ノード位相>") section = kNone;
    if (line.find("BRANCH NO") != std::string::npos) section = kBranches;
    std::istringstream fields(line);
    int a = 0;
    double b = 0, c = 0;
    if (!(fields >> a >> b >> c)) continue;
    std::string rest;
    fields >> rest;
    // A node record, or the swing node's line after it took the mismatch.
    if (section == kNodes && rest != "変更前") injection[a] = b - c;
    if (section == kBranches) {
      int to = 0;
      double circuits = 0, P = 0;
      std::istringstream branch(line);
      branch >> a >> a >> to >> circuits >> P;
      outflow[a] += P;
      outflow[to] -= P;
    }
  }
  ASSERT_EQ(injection.size(), 12u);
  EXPECT_NEAR(injection[101], 1.3, 1e-12) << "the swing node makes 0.9 and takes the mismatch 0.4";
  for (const auto& [node, P] : injection) EXPECT_NEAR(outflow[node], P, 5e-5) << "node " << node;
}

}  // namespace
}  // namespace orv::test
