// The built orvelcalc running the network check (batch 8, key C) and the name
// search (batch 9, key F) on the bundled twelve-node example and variants of it.
#include <gtest/gtest.h>

#include <string>

#include "support/tool_run.h"

namespace orv::test {
namespace {

const std::string kCheckStart = "\n電力ネットワークのチェックを行っていいます。しばらくお待ち下さい\n";
const std::string kPickLine = "リストの中に該当するノード・ブランチ番号があれば入力して下さい\n";

// The example with one of its record lines replaced.
std::string example_with(const std::string& line, const std::string& replacement) {
  std::string text = example("ring12.dat");
  const size_t at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  return text.replace(at, line.size(), replacement);
}

// Shows that batch calculation 8 finds the example sound: its branch 112-104 is
// out of service, but 112 is fed from 102. No key is waited for.
TEST(CheckSearchEndToEnd, BatchCheckOfTheExampleIsSound) {
  TempDir dir;
  dir.write("net.dat", example("ring12.dat"));
  const ToolRun run = run_tool(dir, {"net.dat", "8", "0", "0", "0", "0"});
  EXPECT_EQ(run.status, 0);
  const std::string tail = kCheckStart + "\n電力ネットワークは正常です。（チェック時間:    0 sec）\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
  EXPECT_EQ(run.err, "");
}

// Shows that with the line 102-112 out of service too, node 112 touches no branch
// in service and is named, with the keyed pause on standard error in batch mode.
TEST(CheckSearchEndToEnd, BatchCheckNamesTheOpenNodeAndPauses) {
  TempDir dir;
  dir.write("net.dat", example_with("B  13  102  112  1", "B  13  102  112  0"));
  const ToolRun run = run_tool(dir, {"net.dat", "8", "0", "0", "0", "0"}, "\n");
  EXPECT_EQ(run.status, 0);
  const std::string tail = kCheckStart + "\nノード 112 がオープンになっています\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
  EXPECT_EQ(run.err.rfind("接続状態を確認して下さい。キーを押して下さい。！！！！", 0), 0u) << run.err;
}

// Shows that a file whose only branch record has the number 0 (passed over) has
// no nodes, and the check ends with the facility's size failure, status -1.
TEST(CheckSearchEndToEnd, BatchCheckWithoutBranchesFailsWithNotSameSize) {
  TempDir dir;
  dir.write("net.dat", "B 0 1 2 1 0.01 0.1 SKIPPED\n");
  const ToolRun run = run_tool(dir, {"net.dat", "8", "0", "0", "0", "0"});
  EXPECT_EQ(run.status, 255);
  EXPECT_NE(run.err.find("Error: Not same size\n"), std::string::npos) << run.err;
}

// Shows that batch calculation 9 takes its third argument as the key and lists
// the matches without any prompt: "-W" holds in SOUTH-WEST and MILL-WEST, while in
// WEST-NORTH the first '-' is followed by N.
TEST(CheckSearchEndToEnd, BatchSearchWithAKeyNeverPrompts) {
  TempDir dir;
  dir.write("net.dat", example("ring12.dat"));
  const ToolRun run = run_tool(dir, {"net.dat", "9", "-W", "0", "0", "0"}, "1\n");
  EXPECT_EQ(run.status, 0);
  const std::string lines = "B      SOUTH-WEST               3\nB       MILL-WEST              14\n";
  ASSERT_GE(run.out.size(), lines.size());
  EXPECT_EQ(run.out.substr(run.out.size() - lines.size()), lines);
  EXPECT_EQ(run.out.find("mFNO"), std::string::npos);
}

// Shows that batch calculation 9 with an empty third argument asks for the key
// and then for mFNO, as from the menu. GLEN holds in FORD-GLEN, GLEN-SOUTH and
// the node record GLEN.
TEST(CheckSearchEndToEnd, BatchSearchWithAnEmptyKeyAsks) {
  TempDir dir;
  dir.write("net.dat", example("ring12.dat"));
  const ToolRun run = run_tool(dir, {"net.dat", "9", "", "0", "0", "0"}, "GLEN\n111\n");
  EXPECT_EQ(run.status, 0);
  const std::string tail = "\n検索する文字列：B       FORD-GLEN              11\nB      GLEN-SOUTH              12\nN            GLEN             111\n" +
                           kPickLine + "mFNO = 0 ----> 111\r\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
}

// Shows that the menu's keys C and F reload the file named in "getfile" and run
// the check (its sound message, then a keyed pause) and the search, and that the
// number picked in one search is kept as the default of the next prompt.
TEST(CheckSearchEndToEnd, MenuKeysCheckAndFind) {
  TempDir dir;
  dir.write("net.dat", example("ring12.dat"));
  dir.write("getfile", "net.dat\n");
  const ToolRun run = run_tool(dir, {}, "C\n\nF\nEAST\n102\nF\nEAST\n\nS\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\n電力ネットワークは正常です。（チェック時間:"), std::string::npos);
  const std::string message = "\nキーを押して下さい！！！";
  EXPECT_NE(run.err.find(message + "\r" + std::string(message.size(), ' ') + "\r"), std::string::npos);
  const std::string found = "\n検索する文字列：B      NORTH-EAST               1\nB      EAST-SOUTH               2\n"
                            "B       EAST-MILL              13\nN            EAST             102\n" +
                            kPickLine;
  const size_t first = run.out.find(found + "mFNO = 0 ----> 102\r\n");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(run.out.find(found + "mFNO = 102 ----> \r\n", first), std::string::npos);
}

// Shows that the number picked in a search becomes the default of the next
// calculation's node prompt, and that Enter keeps it: the DC power flow then runs
// with swing node 101 and names its report after it.
TEST(CheckSearchEndToEnd, PickedNumberIsTheNextPromptsDefault) {
  TempDir dir;
  dir.write("net.dat", example("ring12.dat"));
  dir.write("getfile", "net.dat\n");
  const ToolRun run = run_tool(dir, {}, "F\nNORTH\n101\n7\n\n\nS\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\nスイング母線（Ok Enter）：101\nFB = 101 ----> \r\n"), std::string::npos);
  EXPECT_NE(run.out.find("ノード：101(1) 選択されました\n"), std::string::npos);
  EXPECT_TRUE(dir.exists("out/flow101.out"));
}

}  // namespace
}  // namespace orv::test
