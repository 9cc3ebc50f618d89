// End-to-end runs of orvelcalc's front end: usage error, batch loads with their
// echo file, the record checks and stops, and the menu's file keys.
#include <gtest/gtest.h>

#include "support/menu_screen.h"
#include "support/ring12_echo.h"
#include "support/tool_run.h"

namespace orv::test {
namespace {

const char* const kReading = "\n%s を読込み中です。しばらくお待ち下さい\n";
const std::string kConverting = "\nデータ変換を行っていいます。しばらくお待ち下さい\n";

std::string reading(const std::string& path) {
  std::string text = kReading;
  return text.replace(text.find("%s"), 2, path);
}

// Shows that every argument count but none and six is refused with the usage
// lines and status 2.
TEST(FrontEndToEnd, UsageErrorForOtherArgumentCounts) {
  TempDir dir;
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"a"}, {"a", "7", "1", "0", "0"}, {"a", "7", "1", "0", "0", "0", "0"}}) {
    const ToolRun run = run_tool(dir, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out,
              "引数が違います\n"
              "Orvelcalc ファイルタイプ[123] データファイル名 計算種別[57] スイングノード｜Ｘｄ種別[123] "
              "ノード|ブランチ\n");
  }
}

// Shows that a batch run loads the file, echoes every record on the console and
// into out/data_chk.out, and that a calculation number outside 1 to 9 runs
// nothing after the load and ends as a usage error.
TEST(FrontEndToEnd, BatchLoadWritesTheEchoFile) {
  TempDir dir;
  dir.write("ring12.dat", example("ring12.dat"));
  const ToolRun run = run_tool(dir, {"ring12.dat", "0", "0", "0", "0", "0"});
  EXPECT_EQ(run.status, 2);
  expect_same_text(reading("ring12.dat") + ring12_echo() + kConverting, run.out, "console");
  expect_same_text(ring12_echo(), dir.read("out/data_chk.out"), "echo file");
  EXPECT_EQ(run.err, "");
}

// Shows that a record with the wrong number of columns, or with a field that does
// not fit (a negative circuit count, an integer beyond 32 bits, a real that is not
// finite), stops the load with its kind's message, the line that names it and
// status 2, after the records before it were echoed.
TEST(FrontEndToEnd, ColumnCheckMessages) {
  const std::string branch =
      "\nデータ列が８列ありません。データを確認して下さい。\n１列目：Ｂ（大文字）\n２列目：ブランチ番号\n"
      "３列目：送電端ノード番号\n４列目：受電端ノード番号\n５列目：送電線回線数\n"
      "６列目：送電線抵抗（ＰＵ値）\n７列目：送電線リアクタンス（ＰＵ値）\n８列目：送電線名称\n";
  const std::string generator =
      "\nデータ列が７列ありません。データを確認して下さい。\n１列目：Ｇ（大文字）\n２列目：ＧＭＶＡ\n"
      "３列目：ノード番号\n４列目：xd(GMVAベース,pu)\n５列目：xd'(GMVAベース,pu)\n"
      "６列目：xd'(GMVAベース,pu)\n７列目：発電機名称\n";
  const std::string node =
      "\nデータ列が７列ありません。データを確認して下さい。\n１列目：Ｎ（大文字）\n２列目：ノード番号\n"
      "３列目：発電機発生(pu)\n４列目：負荷(pu)\n５列目：ノード名称\n";
  struct Case {
    const char* record;
    std::string message;
  } cases[] = {
      {"B 2 20 30 1 0.0 0.1", branch},
      {"G 10 500 1.5 0.3 GEN", generator},
      {"N 10 0.5 0.1", node},
      {"B 2 20 30 -2 0.0 0.1 NEGATIVE", branch},
      {"G 99999999999 500 1.5 0.3 0.2 GEN", generator},
      {"N 10 1e999 0.1 NORTH", node},
  };
  const std::string first = "B          1         10         20  1    0.00000    0.10000 L1\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    TempDir dir;
    dir.write("bad.dat", std::string("B 1 10 20 1 0 0.1 L1\n") + c.record + "\nN 10 1 0 X\n");
    const ToolRun run = run_tool(dir, {"bad.dat", "7", "10", "0", "0", "0"});
    EXPECT_EQ(run.status, 2);
    expect_same_text(reading("bad.dat") + first + c.message + "line 2: " + c.record + "\n", run.out, "console");
    EXPECT_EQ(dir.read("out/data_chk.out"), first);
  }
}

// Shows that in the card and deck formats a real field that is not finite stops
// the load with a message naming the field, the line that names the record and
// status 2 on standard output, and that a failure of the facility (a card too
// short, a swing-node line too short) ends with its message, the naming line and
// status 255 on standard error.
TEST(FrontEndToEnd, RefusedCardsAndDeckLinesAreNamed) {
  //                           123456789012345678901234567890123456789012345678901234567890
  const std::string card =    "T        7       101       102          1e999    0.2000             LINE-7";
  const std::string short_card = "T        7       101       102";
  const std::string start = "1   SYSTEM (BRANCH) \n", end = "1       TAP-CONTROL DATA\n";
  const std::string deck_line =
      "              7       101       102          0.0200      1e999                                      LINE-7";
  const std::string swing = std::string(43, ' ') + "KSW ( SWING NODE NO. )" + std::string(16, ' ') + "  101";
  const std::string loaded = "データ読込み完了\n";
  const std::string beyond = "の数値が範囲外です。データを確認して下さい。\n";
  struct Case {
    std::string text;
    int status;
    std::string out_tail;  // the end of standard output
    std::string err_tail;  // the end of standard error
  } cases[] = {
      {"TEND\n" + card + "\n", 2,
       loaded + "\n36-45列目：送電線抵抗（ＰＵ値）" + beyond + "line 2: " + card + "\n", ""},
      {"TEND\n" + short_card + "\n", 255, loaded, "line 2: " + short_card + "\n\a"},
      {start + deck_line + "\n" + end, 2,
       "START FLAG\nEND FLAG\n" + loaded + "\n55-63列目：送電線リアクタンス（ＰＵ値）" + beyond + "line 2: " +
           deck_line.substr(0, 80) + "\n",
       ""},
      {swing + "\n" + start + end, 255, reading("bad.dat"), "line 1: " + swing.substr(0, 80) + "\n\a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    dir.write("bad.dat", c.text);
    const ToolRun run = run_tool(dir, {"bad.dat", "7", "101", "0", "0", "0"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), c.out_tail.size())), c.out_tail) << run.out;
    EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), c.err_tail.size())), c.err_tail) << run.err;
  }
}

// Shows that a branch of zero impedance stops the run with its line, the error
// message and status -1, with the echo file complete.
TEST(FrontEndToEnd, ZeroImpedanceStop) {
  TempDir dir;
  dir.write("zero.dat", "B 1 10 20 1 0 0.1 L1\nB 12 20 30 2 0 0 LINE12\nN 10 1 0 A\n");
  const ToolRun run = run_tool(dir, {"zero.dat", "7", "10", "0", "0", "0"});
  EXPECT_EQ(run.status, 255);
  const std::string echo =
      "B          1         10         20  1    0.00000    0.10000 L1\n"
      "B         12         20         30  2    0.00000    0.00000 LINE12\n"
      "N         10    1.00000    0.00000 A\n";
  expect_same_text(reading("zero.dat") + echo + kConverting + "         LINE12         12    0.00000    0.00000\n",
                   run.out, "console");
  EXPECT_EQ(run.err, "エラー！！！\nブランチインピーダンスが「０」ですチェックしてください\n");
  EXPECT_EQ(dir.read("out/data_chk.out"), echo);
}

// Shows that a file of no known format ends with status 2 and its message, and a
// missing file with the runtime's file failure and status -1.
TEST(FrontEndToEnd, UnrecognisedAndMissingFiles) {
  TempDir dir;
  dir.write("notes.txt", "TEN\nb lowercase record\n B 1 2 3 leading blank\nB short\n");
  ToolRun run = run_tool(dir, {"notes.txt", "7", "1", "0", "0", "0"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "ファイルタイプを認識できませんでした。\n終了します\n");

  run = run_tool(dir, {"missing.dat", "7", "1", "0", "0", "0"});
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("File is not opened"), std::string::npos) << run.err;
}

// Shows that a line of more than 1023 bytes is read as pieces: the piece that
// starts at byte 1024 decides the format and is a record of its own.
TEST(FrontEndToEnd, LineLongerThan1023Bytes) {
  TempDir dir;
  dir.write("long.dat", std::string(1023, '*') + "B 1 10 20 1 0 0.1 LONG\nN 10 1 0 A\n");
  const ToolRun run = run_tool(dir, {"long.dat", "0", "0", "0", "0", "0"});
  EXPECT_EQ(run.status, 2) << "calculation 0 runs nothing";
  EXPECT_EQ(dir.read("out/data_chk.out"),
            "B          1         10         20  1    0.00000    0.10000 LONG\n"
            "N         10    1.00000    0.00000 A\n");
}

// Shows that without "getfile" the menu has no data-file line, V does nothing, and
// S ends with status 0 leaving the directory as it was.
TEST(FrontEndToEnd, MenuWithoutDataFile) {
  TempDir dir;
  const ToolRun run = run_tool(dir, {}, "V\nS\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, menu_screen("") + menu_screen(""));
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(dir.exists("getfile"));
}

// Shows that E removes "getfile" only when it names a readable data file, and that
// S keeps it for the next start.
TEST(FrontEndToEnd, MenuEndKeys) {
  TempDir dir;
  dir.write("net.dat", "B 1 10 20 1 0 0.1 L1\n");
  dir.write("getfile", "  net.dat  more words\n");
  ToolRun run = run_tool(dir, {}, "S\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, menu_screen("net.dat"));
  EXPECT_TRUE(dir.exists("getfile"));

  run = run_tool(dir, {}, "e\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(dir.exists("getfile"));

  dir.write("getfile", "gone.dat\n");
  run = run_tool(dir, {}, "E\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, menu_screen(""));
  EXPECT_TRUE(dir.exists("getfile")) << "a getfile naming no data file is left alone";
}

// Shows that a calculation key while "getfile" names no data file ends with the
// runtime's file failure, and that the end of standard input ends the menu.
TEST(FrontEndToEnd, MenuWithoutFileAndEndOfInput) {
  TempDir dir;
  ToolRun run = run_tool(dir, {}, "C\n");
  EXPECT_EQ(run.status, 255);
  EXPECT_NE(run.err.find("File is not opened"), std::string::npos);

  run = run_tool(dir, {}, "xyz\n7 ");
  EXPECT_EQ(run.status, 255) << "the word 7 loads the file named non";

  run = run_tool(dir, {}, "X\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, menu_screen("") + menu_screen(""));
}

}  // namespace
}  // namespace orv::test
