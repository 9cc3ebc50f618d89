// Loop coefficients on a ring of three equal impedances Z = 0.01 + j0.1, where
// the network between two neighbours is Z in parallel with 2Z: the loop at a
// branch (the branch's own impedance plus the other two in series), the loop
// between two nodes, the branch out of service put back, the refusals and the
// two ends of the calculation.
#include <gtest/gtest.h>

#include "calc/loop_coefficients.h"
#include "support/calc_network.h"

namespace orv {
namespace {

using test::FakeSession;
using test::contains;
using test::load_records;


// Branches 2 (nodes 2 to 3) and 3 (nodes 3 to 1) each have one circuit of 0.01 + j0.1, and node 1
// has a record; each test adds branch 1 (nodes 1 to 2) ahead of these to close the ring.
const std::string kRing = "B 2 2 3 1 0.01 0.1 B\nB 3 3 1 1 0.01 0.1 C\nN 1 0 0 X\n";
const char* const kImpedance = "<--ループインピーダンス-->";
const char* const kPower = "<--ループ潮流-->";

// The two answer lines: "%d %30s %d   %6.3f + j%6.3f %%" and "%d %30s %d   %6.3f
// MW/deg"; the labels take 26 and 16 of their 30 columns.
std::string loop_lines(const std::string& first, const std::string& second, const char* impedance,
                       const char* megawatts) {
  // The 4 and 14 spaces plus the labels' 26 and 16 columns fill %30s, so each label sits
  // right-aligned; the impedance and MW texts come in already formatted, e.g. " 0.030 + j 0.300"
  // and "58.167".
  return first + " " + std::string(4, ' ') + kImpedance + " " + second + "   " + impedance + " %\n" + first + " " +
         std::string(14, ' ') + kPower + " " + second + "   " + megawatts + " MW/deg\n";
}

// The MW-per-degree value is 17.45 divided by the loop reactance: 17.45/0.3 = 58.167, 17.45/0.4 =
// 43.625, and 17.45/(1/3) = 52.350.
TEST(LoopCoefficients, LoopAtBranch) {
  struct Case {
    const char* branches;  // records of branch 1 (and more) before the ring's other two
    // This is the echo of branch 1's circuit count, its fourth field, including 0 for a branch out
    // of service.
    const char* circuits_line;
    const char* impedance;
    const char* megawatts;
    const char* why;
  } cases[] = {
      {"B 1 1 2 1 0.01 0.1 A\n", "              A は 1 回線です。\n", " 0.030 + j 0.300", "58.167",
       "in service: Z + 2Z = 0.03 + j0.3, 17.45 / 0.3 MW per degree"},
      {"B 1 1 2 2 0.02 0.2 A\n", "              A は 2 回線です。\n", " 0.030 + j 0.300", "58.167",
       "two circuits of 2Z: their parallel Z is added"},
      {"B 1 1 2 0 0.02 0.2 A\n", "              A は 0 回線です。\n", " 0.040 + j 0.400", "43.625",
       "out of service: put back to find its ends, its undivided 2Z added: 4Z"},
      {"B 1 1 2 0 0.02 0.2 A\nB 1 1 2 0 0.04 0.4 A2\n", "              A は 0 回線です。\n", " 0.033 + j 0.333",
       "52.350",
       "a second branch 1 out of service is put back too and stays: 2Z + (4Z parallel 2Z) = 10Z/3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSession f;
    load_records(f, std::string(c.branches) + kRing);
    // Branch number 1 is given, so nothing is asked and the output starts at the selection echo.
    loop_at_branch(f.s, 1);
    // The whole console is compared: selection, circuit count, wait message, header with net.dat,
    // the loop branch line, both answer lines from node 1 to node 2, and the end message.
    EXPECT_EQ(f.console.out, std::string("              A が選択されました\n") + c.circuits_line +
                                 "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n"
                                 "\nループ潮流計算結果\n\n入力ファイル名:net.dat\n"
                                 "\nループ点のブランチ名：A (         1)\n\n" +
                                 loop_lines("1", "2", c.impedance, c.megawatts) + "\n\n計算終了しました！！！！\n");
    EXPECT_EQ(f.console.err, "");
  }
}

// Between nodes 1 and 2 the ring gives Z parallel 2Z = 2Z/3, an x of 0.2/3, and 17.45 divided by
// that is 261.750.
TEST(LoopCoefficients, LoopBetweenNodes) {
  struct Case {
    std::int32_t FF, FT;
    const char* first_end;
    const char* second_end;
    const char* impedance;
    const char* megawatts;
    const char* why;
  } cases[] = {
      {1, 2, "1", "2", " 0.007 + j 0.067", "261.750", "Z parallel 2Z = 2Z/3; 17.45 / (0.2/3)"},
      {2, 1, "2", "1", " 0.007 + j 0.067", "261.750", "the same loop seen from the other end"},
      {3, 3, "3", "3", " 0.000 + j 0.000", "  +INF", "one node: exactly 0, an infinite MW per degree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSession f;
    load_records(f, "B 1 1 2 1 0.01 0.1 A\n" + kRing);
    // No branch is selected here, so the output begins at the wait message.
    loop_between_nodes(f.s, c.FF, c.FT);
    EXPECT_EQ(f.console.out,
              "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n"
              "\nループ潮流計算結果\n\n入力ファイル名:net.dat\n" +
                  loop_lines(c.first_end, c.second_end, c.impedance, c.megawatts) + "\n\n計算終了しました！！！！\n");
  }
}

TEST(LoopCoefficients, AskedNumbers) {
  // The nodes are read without a default; the branch shows the search's pick.
  FakeSession nodes("1\n2\n");
  load_records(nodes, "B 1 1 2 1 0.01 0.1 A\n" + kRing);
  nodes.s.settings.mFNO = 3;
  // FF = 0 makes both ends asked even though FT is given as 7; the keys answer 1 and 2.
  loop_between_nodes(nodes.s, 0, 7);
  // rfind with position 0 returns 0 only when the output begins with this text.
  EXPECT_EQ(nodes.console.out.rfind("\nループ係数を求める自端ノード番号：FF = 1\r\n"
                                    "\nループ係数を求める相手端ノード番号：FT = 2\r\n\n計算中です",
                                    0),
            0u)
      << nodes.console.out;

  // A lone newline takes the default, which is mFNO = 3, so branch 3 (C) is chosen.
  FakeSession branch("\n");
  load_records(branch, "B 1 1 2 1 0.01 0.1 A\n" + kRing);
  branch.s.settings.mFNO = 3;
  loop_at_branch(branch.s, 0);
  EXPECT_EQ(branch.console.out.rfind("\nループするブランチ番号（Ok Enter）：3\nFB = 3 ----> \r\n              C が選択されました\n", 0), 0u)
      << branch.console.out;
  // Branch 3 runs from node 3 to node 1, so its answer line reads 3 to 1 with the same 0.03 + j0.3
  // loop.
  EXPECT_TRUE(contains(branch.console.out, "3     " + std::string(kImpedance) + " 1    0.030 + j 0.300 %\n"));
}

TEST(LoopCoefficients, Refusals) {
  struct Case {
    bool at_branch;
    std::int32_t first, second;
    const char* keys;
    const char* message;
    const char* why;
  } cases[] = {
      {true, 8, 0, "", "\n該当する送電線がありません。キーを押して下さい。！！！！\n", "branch not in the table"},
      {true, 4, 0, "", "\n両端が同じノードのブランチはループ係数を計算できません。キーを押して下さい。！！！！\n",
       "a branch whose two ends are one node"},
      {false, 9, 1, "", "\n自端のノードが存在しません。キーを押して下さい。！！！！\n", "own end not a node"},
      {false, 1, 9, "", "\n相手端のノードが存在しません。キーを押して下さい。！！！！\n", "other end not a node"},
      {false, 0, 0, "\n", "\n自端のノードが存在しません。キーを押して下さい。！！！！\n",
       "an empty answer is node 0, and the other end is not asked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSession f(c.keys);
    // Branch 4 has both ends at node 2; no branch 8 and no node 9 exist.
    load_records(f, "B 1 1 2 1 0.01 0.1 A\nB 4 2 2 1 0.01 0.1 SELF\n" + kRing);
    if (c.at_branch) {
      loop_at_branch(f.s, c.first);
    } else {
      loop_between_nodes(f.s, c.first, c.second);
    }
    EXPECT_EQ(f.console.err, c.message);
    // Each refusal waits 5000 ms after its message.
    EXPECT_EQ(f.console.slept_ms, 5000);
    EXPECT_FALSE(contains(f.console.out, "計算中です"));
    // No case reaches the other-end prompt; node refusals stop before it.
    EXPECT_FALSE(contains(f.console.out, "相手端"));
  }
}

TEST(LoopCoefficients, MenuEndWaitsForAKeyAndKeepsTheLastReport) {
  // The single key "x" is the one that the end-of-results wait consumes, which is why unread() is
  // empty afterwards.
  FakeSession f("x");
  load_records(f, "B 1 1 2 1 0.01 0.1 A\n" + kRing);
  f.s.settings.mMODE = "コンソールモード";
  f.s.settings.mOUTFILE = "out/flow1.out";
  loop_between_nodes(f.s, 1, 2);
  const std::string message = "\n計算結果を確認したら，キーを押して下さい。！！！！\n";
  // In console mode the prompt is printed, then blanked by a carriage return, as many spaces as
  // its bytes, and another carriage return.
  EXPECT_EQ(f.console.err, message + "\r" + std::string(message.size(), ' ') + "\r");
  EXPECT_EQ(f.console.unread(), "");
  EXPECT_FALSE(contains(f.console.out, "計算終了"));
  // The earlier output file name stays in the settings after this run.
  EXPECT_EQ(f.s.settings.mOUTFILE, "out/flow1.out");
}

}  // namespace
}  // namespace orv
