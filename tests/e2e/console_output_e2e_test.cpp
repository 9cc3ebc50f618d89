// End-to-end runs of the console's output: standard output and standard error in
// their order through a pipe and a terminal, what was printed kept at the
// interrupt and at a failure, a prompt seen before its key is read, and a start
// with standard descriptors closed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/tool_run.h"

namespace orv::test {
namespace {

const std::string kConverting = "\nデータ変換を行っていいます。しばらくお待ち下さい\n";
const std::string kComputing = "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n";

std::string reading(const std::string& path) { return "\n" + path + " を読込み中です。しばらくお待ち下さい\n"; }

// Branch 1 has a resistance only, so the DC power flow's solve warns on standard
// error between lines of standard output.
const char* const kWarningNetwork = "B 1 1 2 1 0.01 0 A\nB 2 2 3 1 0 0.1 B\nN 3 0 0.4 L\n";

size_t file_size(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

// Shows that standard output and standard error reach one pipe, and one terminal,
// in the order they were printed, also when the run ends in a stop or a failure
// of the numerical facility right after standard output was written.
TEST(ConsoleOutputEndToEnd, StreamsKeepTheirOrder) {
  struct Case {
    const char* data;
    int status;
    std::string joined;
    const char* why;
  } cases[] = {
      {kWarningNetwork, 0,
       reading("net.dat") +
           "B          1          1          2  1    0.01000    0.00000 A\n"
           "B          2          2          3  1    0.00000    0.10000 B\n"
           "N          3    0.00000    0.40000 L\n" +
           kConverting + kComputing +
           "ノード：1(1) 選択されました\n"
           "Warning: Singular: result may be inaccurate\n\a"
           "\n計算結果は「out/flow1.out」に出力しました。\n",
       "the solve's warning between the swing node's line and the end line"},
      {"B 1 1 2 1 0 0 ZERO\n", 255,
       reading("net.dat") + "B          1          1          2  1    0.00000    0.00000 ZERO\n" + kConverting +
           "           ZERO          1    0.00000    0.00000\n"
           "エラー！！！\nブランチインピーダンスが「０」ですチェックしてください\n",
       "a branch of zero impedance: its line, then the error, status -1"},
      {"B 1 1 2 1 0.01 0.1 A\n   ", 255,
       reading("net.dat") + "B          1          1          2  1    0.01000    0.10000 A\n" +
           "Error: Index is out of range\n  in element 1 of the tokens of str\n  operand str [1 x 3]\nline 2:    \n\a",
       "a line of blanks fails in the facility after the echo of the line before"},
  };
  for (const Case& c : cases) {
    for (const RunningTool::Output output : {RunningTool::Output::kPipe, RunningTool::Output::kTerminal}) {
      SCOPED_TRACE(std::string(c.why) + (output == RunningTool::Output::kPipe ? ", pipe" : ", terminal"));
      TempDir dir;
      dir.write("net.dat", c.data);
      RunningTool tool(dir, {"net.dat", "7", "1", "0", "0", "0"}, output);
      EXPECT_EQ(tool.finish(), c.status);
      expect_same_text(c.joined, tool.output(), "standard output and error");
    }
  }
}

// A record-format file of `count` branches, numbered 1, 2, ... in order.
std::string many_branches(int count) {
  std::string data;
  for (int k = 1; k <= count; ++k) {
    const std::string n = std::to_string(k);
    data += "B " + n + " " + n + " " + std::to_string(k + 1) + " 1 0.001 0.01 R\n";
  }
  return data;
}

// Fails unless the whole lines of `printed` are the echoes of branches 1, 2, 3,
// ... in order: nothing repeated, nothing missing in between.
void expect_consecutive_branches(const std::string& printed) {
  size_t start = 0;
  for (long expected = 1;; ++expected) {
    const size_t end = printed.find('\n', start);
    if (end == std::string::npos) break;
    const std::string line = printed.substr(start, end - start);
    ASSERT_EQ(line.compare(0, 2, "B "), 0) << line;
    ASSERT_EQ(std::stol(line.substr(2, 10)), expected) << line;
    start = end + 1;
  }
}

// What an interrupted load leaves: standard output holds the echo file's text
// and more, ending at the end of a record's line, the records in file order.
void expect_interrupted_load_kept(TempDir& dir, const std::string& output) {
  const std::string echo = dir.read("out/data_chk.out");
  EXPECT_FALSE(echo.empty());
  const std::string head = reading("big.dat");
  EXPECT_EQ(output.compare(0, head.size(), head), 0);
  const std::string printed = output.substr(head.size());
  EXPECT_GE(printed.size(), echo.size());
  EXPECT_EQ(printed.compare(0, echo.size(), echo), 0) << "standard output is not the echo file's text";
  EXPECT_EQ(printed.back(), '\n') << "a record's echo was cut";
  expect_consecutive_branches(printed);
}

// Shows that the interrupt in the middle of a load keeps every record echoed on
// standard output so far: at least as much as has reached the echo file, in
// whole lines.
TEST(ConsoleOutputEndToEnd, InterruptKeepsWhatWasPrinted) {
  // The load must still be under way when the interrupt comes: the tool runs at
  // the lowest priority, and should a busy machine still let it end its load
  // first, a larger network is tried.
  TempDir dir;
  int status = 0;
  std::string statuses;  // of each try, for the message
  for (int branches : {200000, 800000}) {
    dir.write("big.dat", many_branches(branches));
    std::remove(dir.file("out/data_chk.out").c_str());  // the last try's
    RunningTool tool(dir, {"big.dat", "0", "0", "0", "0", "0"}, RunningTool::Output::kFile, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The echo file's first buffer has gone out: the load is under way, and
    // standard output holds records that have not yet been written. (The file
    // is watched alone: reading the growing output each time would take longer
    // than the load.)
    while (file_size(dir.file("out/data_chk.out")) == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    tool.signal(SIGINT);
    status = tool.finish();
    statuses += " " + std::to_string(status);
    if (status != 1) continue;
    expect_interrupted_load_kept(dir, tool.output());
    break;
  }
  ASSERT_EQ(status, 1) << "the load ended before the interrupt; statuses:" << statuses;
}

// Shows that the interrupt ends a run whose standard output is blocked on a full
// pipe that nobody reads, and that what did go out holds no record twice.
TEST(ConsoleOutputEndToEnd, InterruptEndsAWriteBlockedOnAFullPipe) {
  TempDir dir;
  dir.write("big.dat", many_branches(50000));
  RunningTool tool(dir, {"big.dat", "0", "0", "0", "0", "0"});
  ASSERT_TRUE(tool.blocked_on_full_output_within(20000));
  tool.signal(SIGINT);
  ASSERT_TRUE(tool.ended_within(5000)) << "the interrupt did not end a blocked write";
  EXPECT_EQ(tool.finish(), 1);
  const std::string head = reading("big.dat");
  ASSERT_EQ(tool.output().compare(0, head.size(), head), 0);
  expect_consecutive_branches(tool.output().substr(head.size()));
}

// Shows that a prompt written on a pipe reaches it before the tool waits for the
// answer: the swing node prompt of a batch run with a first argument of 0.
TEST(ConsoleOutputEndToEnd, PromptIsSeenBeforeTheKeyIsRead) {
  TempDir dir;
  dir.write("net.dat", "B 1 1 2 1 0 0.1 A\nN 1 0 0 ONE\nN 2 0 0.1 TWO\n");
  RunningTool tool(dir, {"net.dat", "7", "0", "0", "0", "0"});
  ASSERT_TRUE(tool.wait_for("FB = 0 ----> ")) << tool.output();
  tool.send("1\n");
  EXPECT_EQ(tool.finish(), 0);
  EXPECT_NE(tool.output().find("ノード：1(1) 選択されました\n"), std::string::npos) << tool.output();
}

// Shows that a start with standard input, output or error closed writes the echo
// file and the report as a start with all three open does: no console text lands
// in a file that took the closed descriptor.
TEST(ConsoleOutputEndToEnd, ClosedStandardDescriptorsAtStart) {
  TempDir reference;
  reference.write("net.dat", kWarningNetwork);
  const std::vector<std::string> args = {"net.dat", "7", "1", "0", "0", "0"};
  ASSERT_EQ(run_tool(reference, args).status, 0);
  const std::string echo = reference.read("out/data_chk.out");
  const std::string report = mask_report_times(reference.read("out/flow1.out"));
  for (const std::vector<int>& closed : std::vector<std::vector<int>>{{1}, {2}, {0, 1, 2}}) {
    SCOPED_TRACE("closed: " + std::to_string(closed.front()) + (closed.size() > 1 ? " and more" : ""));
    TempDir dir;
    dir.write("net.dat", kWarningNetwork);
    EXPECT_EQ(run_tool(dir, args, "", closed).status, 0);
    expect_same_text(echo, dir.read("out/data_chk.out"), "echo file");
    expect_same_text(report, mask_report_times(dir.read("out/flow1.out")), "report");
  }
}

}  // namespace
}  // namespace orv::test
