// Generator-connection distribution factors: two equal paths to the swing node
// sharing 50 % each, the swing question only while SWNODE is 0, the refusals in
// their order, and the rows of console and report.
#include <gtest/gtest.h>

#include "calc/generator_connection_factors.h"
#include "support/calc_network.h"

namespace orv {
namespace {

using test::FakeSession;
using test::contains;
using test::load_records;

using ConnectionRun = test::ReportSession;

// Node 4 reaches the swing node 1 over 4-2-1 and over 4-3-1, each path two
// branches of X = 0.1 (branch 2 entered against the flow): half the unit current
// on each path.
const char* const kTwoPaths =
    "B 1 2 1 1 0.01 0.1 A\n"
    "B 2 2 4 1 0.01 0.1 B\n"
    "B 3 4 3 1 0.01 0.1 C\n"
    "B 4 3 1 1 0.01 0.1 D\n"
    "N 1 0 0 X\n";

TEST(GeneratorConnectionFactors, EqualPathsShareHalfEach) {
  ConnectionRun run;
  load_records(run.f, kTwoPaths);
  // Arguments: swing node 1, connection node 4; nonzero values skip both questions.
  generator_connection_factors(run.f.s, 1, 4);
  // Branch B runs from 2 to 4 while the current flows from 4 to 2, so its share is −50 %.
  EXPECT_TRUE(contains(run.f.console.out,
                  "スィングノード　：1(2) \n"
                  "発電機並入ノード：4(3) 選択されました\n"
                  "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n"
                  "\n潮流分流比計算結果\n\n入力ファイル名:net.dat\n"
                  "スィングノード　：1\n発電機並入ノード：4\n"
                  "              A (         1)   1   50.0(%)\n"
                  "              B (         2)   1  -50.0(%)\n"
                  "              C (         3)   1   50.0(%)\n"
                  "              D (         4)   1   50.0(%)\n"))
      << run.f.console.out;
  // The report file is named after the connection node and also lists each branch's two end nodes.
  EXPECT_TRUE(contains(run.dir.read("gen4.out"),
                  "入力ファイル名:net.dat\nスィングノード　：1\n発電機並入ノード：4\n"
                  "              A (         1)          2-         1   1   50.0(%)\n"
                  "              B (         2)          2-         4   1  -50.0(%)\n"
                  "              C (         3)          4-         3   1   50.0(%)\n"
                  "              D (         4)          3-         1   1   50.0(%)\n"
                  "\n演算時間："));
  EXPECT_EQ(run.f.s.model.SWNODE, 1) << "the swing node given stays in SWNODE";
}

TEST(GeneratorConnectionFactors, ConnectionAtTheSwingNodeListsNoRow) {
  ConnectionRun run;
  load_records(run.f, kTwoPaths);
  // With the connection at the swing node itself, no factor rows are listed.
  generator_connection_factors(run.f.s, 1, 1);
  // The heading is followed straight by the closing text, with no rows in between.
  EXPECT_TRUE(contains(run.f.console.out, "発電機並入ノード：1\n\n計算結果は「")) << run.f.console.out;
  EXPECT_TRUE(contains(run.dir.read("gen1.out"), "発電機並入ノード：1\n\n演算時間："));
}

TEST(GeneratorConnectionFactors, SwingQuestionOnlyWhileSwnodeIsZero) {
  struct Case {
    std::int32_t swnode_before;
    const char* keys;
    const char* prompts;
    const char* why;
  } cases[] = {
      {0, "1\n4\n",
       "\nスィングノード番号:SWNODE = 0 ----> 1\r\n\n発電機並入ノード番号（Ok Enter）：0\nFB = 0 ----> 4\r\n",
       "after a record-format load SWNODE is 0: both questions"},
      {1, "4\n", "\n発電機並入ノード番号（Ok Enter）：0\nFB = 0 ----> 4\r\n",
       "a swing node from a load-flow deck: only the connection node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The keys are fed to the console as typed input for the questions.
    ConnectionRun run(c.keys);
    load_records(run.f, kTwoPaths);
    run.f.s.model.SWNODE = c.swnode_before;
    // Zero for both nodes makes the function ask for them; the swing question depends only on
    // SWNODE.
    generator_connection_factors(run.f.s, 0, 0);
    // rfind at position 0 checks that the console output starts with the prompts followed by the
    // swing-node line.
    EXPECT_EQ(run.f.console.out.rfind(std::string(c.prompts) + "スィングノード　：1(2) \n", 0), 0u) << run.f.console.out;
    // Either way SWNODE ends as 1: answered in the first case, kept in the second.
    EXPECT_EQ(run.f.s.model.SWNODE, 1);
    EXPECT_TRUE(run.dir.exists("gen4.out"));
  }
}

// Each refusal prints only to the error stream, waits 5000 ms and writes no report.
TEST(GeneratorConnectionFactors, RefusalsConnectionNodeFirst) {
  const char* const no_connection = "\n該当する発電機並入ノードがありません。キーを押して下さい。！！！！\n";
  const char* const no_swing = "\n該当するスィングノードがありません。キーを押して下さい。！！！！\n";
  struct Case {
    std::int32_t swing, node;
    const char* message;
    const char* why;
  } cases[] = {
      {9, 8, no_connection, "both missing: the connection node is named"},
      {1, 8, no_connection, "connection node missing"},
      {9, 4, no_swing, "swing node missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ConnectionRun run;
    load_records(run.f, kTwoPaths);
    generator_connection_factors(run.f.s, c.swing, c.node);
    EXPECT_EQ(run.f.console.err, c.message);
    EXPECT_EQ(run.f.console.out, "");
    EXPECT_EQ(run.f.console.slept_ms, 5000);
    // SWNODE takes the swing number given even when that node does not exist.
    EXPECT_EQ(run.f.s.model.SWNODE, c.swing) << "SWNODE keeps the value given";
    EXPECT_FALSE(run.dir.exists("gen" + std::to_string(c.node) + ".out"));
  }
}

}  // namespace
}  // namespace orv
