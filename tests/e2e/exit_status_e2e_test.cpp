// End-to-end: how a run ends, as its exit status, for each kind of end that the
// main routine, the data loading and the calculation frame decide.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/tool_run.h"

namespace orv::test {
namespace {

// A branch whose two ends are one node, beside an ordinary one.
const char* const kSelfLoop = "B 1 10 10 1 0 0.1 SELF\nB 2 10 20 1 0 0.1 L\nN 10 1 0 A\nN 20 0 1 B\n";

// Shows the status of every end of a batch run, with the message that says why:
// 0 when the run did its work, 2 for a usage error or a data file not accepted,
// 3 for a calculation that refused to run, 255 (-1) for a data path that does
// not open as a file, whatever stands there.
TEST(ExitStatusEndToEnd, EveryEndOfABatchRun) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err_part;  // a part of standard error; "" when it stays empty
    const char* why;
  } cases[] = {
      {{"ring12.dat", "1", "1", "0", "0", "0"}, 0, "", "line-outage factors"},
      {{"ring12.dat", "1", "5", "1", "0", "0"}, 0, "", "line-outage factors, one circuit of two"},
      {{"ring12.dat", "2", "101", "109", "0", "0"}, 0, "", "generator-connection factors"},
      {{"ring12.dat", "3", "1", "0", "0", "0"}, 0, "", "loop at a branch"},
      {{"ring12.dat", "4", "101", "103", "0", "0"}, 0, "", "loop between two nodes"},
      {{"ring12.dat", "7", "101", "0", "0", "0"}, 0, "", "DC power flow"},
      {{"ring12.dat", "8", "0", "0", "0", "0"}, 0, "", "network check"},
      {{"ring12.dat", "9", "NORTH", "0", "0", "0"}, 0, "", "name search"},
      {{"ring12.dat", "5", "3", "101", "275", "0"}, 0, "", "short-circuit capacity of one node"},
      {{"ring12.dat", "5", "2", "0", "0", "0"}, 0, "", "short-circuit capacity of every node"},
      {{"ring12.dat", "6", "3", "1", "101", "0"}, 0, "", "voltage distribution of a fault"},

      {{"ring12.dat", "1", "99", "0", "0", "0"}, 3, "該当する送電線がありません", "line outage: no such branch"},
      {{"ring12.dat", "1", "14", "0", "0", "0"}, 3, "入力データを修正してから", "line outage: a line out of service"},
      {{"self.dat", "1", "1", "0", "0", "0"}, 3, "両端が同じノードの送電線", "line outage: both ends one node"},
      {{"ring12.dat", "2", "101", "999", "0", "0"}, 3, "該当する発電機並入ノードがありません",
       "generator connection: no such connection node"},
      {{"ring12.dat", "2", "999", "109", "0", "0"}, 3, "該当するスィングノードがありません",
       "generator connection: no such swing node"},
      {{"ring12.dat", "3", "99", "0", "0", "0"}, 3, "該当する送電線がありません", "loop at a branch: no such branch"},
      {{"self.dat", "3", "1", "0", "0", "0"}, 3, "両端が同じノードのブランチ", "loop at a branch: both ends one node"},
      {{"ring12.dat", "4", "999", "101", "0", "0"}, 3, "自端のノードが存在しません", "loop: no such own-end node"},
      {{"ring12.dat", "4", "101", "999", "0", "0"}, 3, "相手端のノードが存在しません", "loop: no such other-end node"},
      {{"ring12.deck", "7", "101", "0", "0", "0"}, 3, "発電機出力・負荷データが存在しない",
       "DC power flow: no node records"},
      {{"ring12.dat", "7", "999", "0", "0", "0"}, 3, "ノードが存在しません", "DC power flow: no such swing node"},
      {{"ring12.deck", "5", "3", "101", "275", "0"}, 3, "発電機に関するデータが存在しませんので",
       "short circuit: no generators"},
      {{"ring12.dat", "5", "4", "101", "275", "0"}, 3, "１～３の範囲で選んでください", "short circuit: Xd choice 4"},
      {{"ring12.dat", "5", "3", "999", "275", "0"}, 3, "短絡母線ノードがありません", "short circuit: no such node"},
      {{"ring12.deck", "6", "3", "1", "101", "0"}, 3, "発電機に関するデータが存在しないので",
       "voltage distribution: no generators"},
      {{"ring12.dat", "6", "3", "1", "999", "0"}, 3, "ノードが存在しません", "voltage distribution: no such node"},
      {{"ring12.dat", "6", "4", "1", "101", "0"}, 3, "１～３の範囲で選んでください", "voltage distribution: Xd choice 4"},
      {{"ring12.dat", "7", "102", "0", "0", "0"}, 3, "結果ファイルをオープンできませんでした",
       "the report cannot be opened (a directory stands at its path)"},

      {{"ring12.dat", "7", "101", "0", "0"}, 2, "", "five arguments: the usage error"},
      {{"ring12.dat", "10", "101", "0", "0", "0"}, 2, "", "a calculation number of 10"},
      {{"ring12.dat", "0", "0", "0", "0", "0"}, 2, "", "a calculation number of 0"},
      {{"notes.txt", "7", "101", "0", "0", "0"}, 2, "", "an unrecognised data file"},

      {{"folder", "7", "101", "0", "0", "0"}, 255, "File is not opened", "a directory as the data file"},
      {{"/dev/zero", "7", "101", "0", "0", "0"}, 255, "File is not opened", "a device as the data file"},
      {{"pipe", "7", "101", "0", "0", "0"}, 255, "File is not opened", "a pipe as the data file, never opened"},
      {{"missing.dat", "7", "101", "0", "0", "0"}, 255, "File is not opened", "a missing data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    dir.write("ring12.dat", example("ring12.dat"));
    dir.write("ring12.deck", example("ring12.deck"));
    dir.write("self.dat", kSelfLoop);
    dir.write("notes.txt", "no deciding line\n");
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(dir.file("out").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("out/flow102.out").c_str(), 0755), 0);
    const ToolRun run = run_tool(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    if (c.err_part.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace orv::test
