// The DC power flow on networks small enough to solve by hand: angles θ = P·X
// along a radial chain, the 2/3 and 1/3 split of a ring, the node-record
// listing with its totals and swing lines, the refusals, and a branch that
// loses its only impedance when the resistances are dropped.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/dc_power_flow.h"
#include "app/main_program.h"
#include "platform/parallel.h"
#include "support/calc_network.h"

namespace orv {
namespace {

using test::FakeSession;
using test::contains;
using test::load_records;

struct FlowRun : test::ReportSession {
  using ReportSession::ReportSession;
  std::string report(std::int32_t swing) const { return dir.read("flow" + std::to_string(swing) + ".out"); }
};

// Shows how the node records become injections: generation minus load on the
// record's node, the later of two records of a node replacing the earlier while
// both count in the totals, and a record of a node that no branch touches left
// out of both. Values are binary fractions, so the sums are exact.
TEST(DcInjections, FromTheNodeRecords) {
  FakeSession f;
  load_records(f,
               "B 1 1 2 1 0 0.1 A\nB 2 2 3 1 0 0.1 B\n"
               "N 1 0.5 0.0 G1\nN 2 0.0 0.25 L2\nN 9 1.0 0.0 ISO\nN 2 0.0 0.75 L2B\n");
  const DcInjections x = dc_injections(f.s.model);
  EXPECT_EQ(x.g, (std::vector<Complex>{{0.0, 0.5}, {0.0, -0.75}, {0.0, 0.0}})) << "node rows 1, 2, 3";
  EXPECT_EQ(x.sum_PG, 0.5);
  EXPECT_EQ(x.sum_PL, 1.0);
  EXPECT_EQ(x.mismatch, -0.5);
  EXPECT_EQ(x.isolated, (std::vector<bool>{false, false, true, false}));

  FakeSession none;
  load_records(none, "B 1 1 2 1 0 0.1 A\n");
  const DcInjections empty = dc_injections(none.s.model);
  EXPECT_EQ(empty.g, (std::vector<Complex>(2)));
  EXPECT_EQ(empty.mismatch, 0.0);
  EXPECT_TRUE(empty.isolated.empty());
}

// Chain 1 - 2 - 3 with X = 0.1 and 0.2 (the resistances are dropped), loads of
// 0.3 at node 2 and 0.2 at node 3, node 1 the swing without a record:
// P12 = 0.5, P23 = 0.2; θ2 = -0.5·0.1 = -0.05 rad (-2.86°), θ3 = θ2 - 0.2·0.2 =
// -0.09 rad (-5.16°).
TEST(DcPowerFlow, RadialChainByHand) {
  FlowRun run;
  load_records(run.f, "B 1 1 2 1 0.05 0.1 A\nB 2 2 3 1 0.05 0.2 B\nN 2 0 0.3 TWO\nN 3 0 0.2 THREE\n");
  dc_power_flow(run.f.s, 1);
  const std::string report = run.report(1);
  EXPECT_TRUE(contains(report, "         2     -0.050       -2.9                  TWO\n")) << report;
  EXPECT_TRUE(contains(report, "         3     -0.090       -5.2                THREE\n"));
  EXPECT_TRUE(contains(report, "         1          1          2 1    0.50000        500               A\n"));
  EXPECT_TRUE(contains(report, "         2          2          3 1    0.20000        200               B\n"));
  // The swing node has no record: before 0 and -0, after the mismatch -0.5 taken
  // as generation; it is named by its number.
  EXPECT_TRUE(contains(report, "SWING NODE\n         1    0.00000   -0.00000 変更前\n"
                          "         1    0.50000    0.00000 変更後\n\n"));
  // Its angle is 0, printed with the sign of a rounding residue.
  EXPECT_TRUE(contains(test::ignore_zero_signs(report), "         1      0.000        0.0                    1\n"));
}

// A ring of three equal reactances X = 0.1 with a load of 0.3 at node 2 fed from
// node 1: the direct path (X) takes 2/3, the path through node 3 (2X) takes 1/3.
// θ2 = -0.2·0.1 = -0.02 rad, θ3 = -0.1·0.1 = -0.01 rad.
TEST(DcPowerFlow, RingSplitsTwoThirdsAndOneThird) {
  FlowRun run;
  load_records(run.f, "B 1 1 2 1 0 0.1 A\nB 2 2 3 1 0 0.1 B\nB 3 3 1 1 0 0.1 C\nN 1 0 0 ONE\nN 2 0 0.3 TWO\n");
  dc_power_flow(run.f.s, 1);
  const std::string report = run.report(1);
  EXPECT_TRUE(contains(report, "         2     -0.020       -1.1                  TWO\n")) << report;
  EXPECT_TRUE(contains(report, "         3     -0.010       -0.6                    3\n"));
  EXPECT_TRUE(contains(report, "         1          1          2 1    0.20000        200               A\n"));
  EXPECT_TRUE(contains(report, "         2          2          3 1   -0.10000       -100               B\n"));
  EXPECT_TRUE(contains(report, "         3          3          1 1   -0.10000       -100               C\n"));
  EXPECT_EQ(run.f.console.err, "");
}

TEST(DcPowerFlow, NodeRecordListingAndTotals) {
  FlowRun run;
  // Two records for node 2 (the later injection counts, both are summed), one
  // for node 9 that no branch touches (listed apart, left out of the totals),
  // and a second ring path so that the flows stay readable.
  load_records(run.f,
               "B 1 1 2 1 0 0.1 A\n"
               "N 1 0.5 0.0 G1\nN 2 0.0 0.2 L2\nN 9 1.0 0.0 ISO\nN 2 0.0 0.4 L2B\n");
  dc_power_flow(run.f.s, 1);
  const std::string report = run.report(1);
  EXPECT_TRUE(contains(report,
                  "スイングノード：1\n"
                  "<ノードデータ>\n"
                  "        NO         PG         PL        NNAME\n"
                  "         1    0.50000    0.00000           G1\n"
                  "         2    0.00000    0.20000           L2\n"
                  "*        9    1.00000    0.00000          ISO 独立ノード\n"
                  "         2    0.00000    0.40000          L2B\n"
                  "----------------------------------------------------------\n"
                  "     TOTAL    0.50000    0.60000 ミスマッチ   -0.10000\n"
                  "SWING NODE\n"
                  "         1    0.50000    0.00000 変更前\n"
                  "         1    0.60000    0.00000 変更後\n\n"
                  "<ノード位相>\n"))
      << report;
  // Node 2 draws its later load, 0.4, through its only branch; the node takes
  // the name of its first record.
  EXPECT_TRUE(contains(report, "         1          1          2 1    0.40000        400               A\n"));
  EXPECT_TRUE(contains(report, "         2     -0.040       -2.3                   L2\n"));
  // The record of the untouched node reaches the console in batch form too.
  EXPECT_TRUE(contains(run.f.console.out, "*        9    1.00000    0.00000          ISO 独立ノード\n"));
}

TEST(DcPowerFlow, Refusals) {
  const std::string computing = "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n";
  struct Case {
    const char* records;
    std::int32_t swing;
    const char* message;
    bool computing_announced;
    const char* why;
  } cases[] = {
      {"B 1 1 2 1 0 0.1 A\n", 0, "\n発電機出力・負荷データが存在しないので計算できません。\nキーを押して下さい。！！！！\n",
       false, "no node records: refused before the swing prompt"},
      {"B 1 1 2 1 0 0.1 A\nN 1 0 0 X\n", 7, "\nノードが存在しません。キーを押して下さい。！！！！\n", true,
       "a swing node that is not in the network: refused after the computation start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FlowRun run;
    load_records(run.f, c.records);
    dc_power_flow(run.f.s, c.swing);
    EXPECT_EQ(run.f.console.err, c.message);
    EXPECT_EQ(run.f.console.out, c.computing_announced ? computing : "");
    EXPECT_EQ(run.f.console.slept_ms, 5000) << "shown for mWAIT seconds, no key read";
    EXPECT_FALSE(run.dir.exists("flow" + std::to_string(c.swing) + ".out"));
  }
}

// The load of 0.3 at node 1 is fed from the swing node 2 over X = 0.1: the flow
// from 1 to 2 is -0.3 and θ1 = -0.03 rad (-1.72°).
TEST(DcPowerFlow, AskedSwingNodeShowsTheTablesOnTheConsole) {
  // Enter keeps the default, the number picked by the name search.
  FlowRun run("\n");
  load_records(run.f, "B 1 1 2 1 0 0.1 A\nN 1 0 0.3 ONE\nN 2 0 0 TWO\n");
  run.f.s.settings.mFNO = 2;
  dc_power_flow(run.f.s, 0);
  const std::string& out = run.f.console.out;
  EXPECT_EQ(out.rfind("\nスイング母線（Ok Enter）：2\nFB = 2 ----> \r\n", 0), 0u) << out;
  EXPECT_TRUE(contains(out, "ノード：2(2) 選択されました\n"));
  EXPECT_TRUE(contains(out,
                  "ＤＣフロー計算結果\n入力ファイル名:net.dat\nスイングノード：2\n"
                  "   NODE NO    θ(rad)    θ(deg)            NODE NAME\n"
                  "----------+----------+----------+-------------------+\n"
                  "         1     -0.030       -1.7                  ONE\n"));
  EXPECT_TRUE(contains(out, "\n BRANCH NO       FROM         TO C      P(pu)      P(MW)     BRANCH NAME\n"));
  EXPECT_TRUE(contains(out, "         1          1          2 1   -0.30000       -300               A\n"));

  // Given in the call, the swing node is not asked and the tables stay in the report.
  FlowRun batch;
  load_records(batch.f, "B 1 1 2 1 0 0.1 A\nN 1 0 0.3 ONE\nN 2 0 0 TWO\n");
  dc_power_flow(batch.f.s, 2);
  EXPECT_FALSE(contains(batch.f.console.out, "NODE NO"));
  EXPECT_TRUE(contains(batch.report(2), "         1     -0.030       -1.7                  ONE\n"));
}

// Branch 1 has a resistance only: dropping it leaves a zero impedance, whose
// inversion warns and counts it as 2^-52. Nodes 1 and 2 are then one node in
// effect, and branch 2 carries the load of node 3.
TEST(DcPowerFlow, ZeroReactanceBranchWarnsAndStaysFinite) {
  FlowRun run;
  load_records(run.f, "B 1 1 2 1 0.01 0 A\nB 2 2 3 1 0 0.1 B\nN 3 0 0.4 L\n");
  dc_power_flow(run.f.s, 1);
  EXPECT_TRUE(contains(run.f.console.err, "Warning: Singular: result may be inaccurate\n")) << run.f.console.err;
  const std::string report = run.report(1);
  EXPECT_TRUE(contains(report, "         2          2          3 1    0.40000        400               B\n")) << report;
  EXPECT_TRUE(contains(report, "         3     -0.040       -2.3                    L\n"));
  EXPECT_FALSE(contains(report, "INF")) << report;
  EXPECT_FALSE(contains(report, "NAN"));
}

// The menu form of the end: the message naming the report waits for a key and
// the report's path becomes the one that key O opens; the batch form leaves it.
TEST(DcPowerFlow, MenuEndSetsTheReportThatKeyOOpens) {
  FlowRun menu("x");
  load_records(menu.f, "B 1 1 2 1 0 0.1 A\nN 2 0 0.3 TWO\n");
  menu.f.s.settings.mMODE = "コンソールモード";
  menu.f.s.settings.mEDIT = "editor";
  menu.f.s.settings.mOUTFILE = "old.out";
  dc_power_flow(menu.f.s, 1);
  const std::string path = menu.dir.path() + "/flow1.out";
  const std::string message = "\n計算結果は「" + path + "」に出力しました。\nキーを押して下さい。！！！！\n";
  EXPECT_EQ(menu.f.console.err, message + "\r" + std::string(message.size(), ' ') + "\r");
  EXPECT_EQ(menu.f.console.unread(), "") << "the key was read";
  EXPECT_EQ(menu.f.s.settings.mOUTFILE, path);
  open_last_report(menu.f.s);
  ASSERT_FALSE(menu.f.runner.commands.empty());
  EXPECT_EQ(menu.f.runner.commands.back(), "editor '" + path + "' &");

  FlowRun batch;
  load_records(batch.f, "B 1 1 2 1 0 0.1 A\nN 2 0 0.3 TWO\n");
  batch.f.s.settings.mMODE.clear();
  batch.f.s.settings.mOUTFILE = "old.out";
  dc_power_flow(batch.f.s, 1);
  EXPECT_EQ(batch.f.s.settings.mOUTFILE, "old.out");
  EXPECT_EQ(batch.f.console.err, "");
  EXPECT_TRUE(contains(batch.f.console.out, "\n計算結果は「" + batch.dir.path() + "/flow1.out」に出力しました。\n"));
}

// An output directory that is missing: the open-failure refusal and nothing
// else. The flow is solved while the report is opened; when the report does not
// open, the model is left as it was, its resistances and ground ties kept, on
// the calling thread alone and on the process's workers.
TEST(DcPowerFlow, ReportThatCannotBeOpened) {
  for (Workers* workers : {&lone_worker(), &process_workers()}) {
    FakeSession f("", *workers);
    load_records(f, "B 1 1 2 1 0.02 0.1 A\nB 2 2 3 1 0.01 0.2 B\nN 2 0 0.3 TWO\n");
    const std::vector<Complex> ZB = f.s.model.ZB;
    const std::vector<Complex> ZN = f.s.model.ZN;
    f.s.settings.mDIR = "/nonexistent-orvelcalc-dir/";
    f.s.settings.mMODE = "コンソールモード";
    dc_power_flow(f.s, 1);
    EXPECT_EQ(f.console.err, "\n結果ファイルをオープンできませんでした。キーを押して下さい。！！！！\n");
    EXPECT_EQ(f.console.slept_ms, 5000);
    EXPECT_EQ(f.s.settings.mOUTFILE, "");
    EXPECT_EQ(f.s.model.ZB, ZB);
    EXPECT_EQ(f.s.model.ZN, ZN);
  }
}

// The report's opening and record table are written while the flow is solved on
// a worker: the report and the console are those of the calling thread doing
// the two in turn. A ring of 9 000 nodes, so that the tables after the solve are
// made side by side.
TEST(DcPowerFlow, SameReportAndConsoleOnTheProcessWorkers) {
  std::string records;
  for (int k = 1; k < 9000; ++k) records += "B " + std::to_string(k) + " " + std::to_string(k) + " " +
                                            std::to_string(k + 1) + " 1 0.01 0." + std::to_string(k % 9 + 1) + " L\n";
  records += "B 9000 9000 1 1 0 0.1 R\n";
  for (int k = 1; k <= 9000; ++k) records += "N " + std::to_string(k) + " 0." + std::to_string(k % 7) + " 0.3 N\n";
  records += "N 99999 1 0 ISO\n";
  std::string report[2], out[2], err[2];
  Workers* const workers[2] = {&lone_worker(), &process_workers()};
  for (int k = 0; k < 2; ++k) {
    FlowRun run("", *workers[k]);
    load_records(run.f, records);
    dc_power_flow(run.f.s, 1);
    report[k] = run.report(1);
    out[k] = run.f.console.out;
    err[k] = run.f.console.err;
    const size_t at = out[k].find(run.dir.path());
    if (at != std::string::npos) out[k].replace(at, run.dir.path().size(), "DIR");
  }
  EXPECT_TRUE(contains(report[0], "*    99999    1.00000    0.00000          ISO 独立ノード\n"));
  EXPECT_TRUE(contains(out[0], "*    99999    1.00000    0.00000          ISO 独立ノード\n"));
  EXPECT_TRUE(report[0] == report[1]) << "the reports differ";
  EXPECT_EQ(out[1], out[0]);
  EXPECT_EQ(err[1], err[0]);
}

}  // namespace
}  // namespace orv
