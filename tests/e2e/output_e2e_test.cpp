// End-to-end runs whose output is in doubt: a solve that warned, an output
// directory that cannot be written, and files that cannot be written to the end.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/tool_run.h"

namespace orv::test {
namespace {

const std::string kSingularWarning = "Warning: Singular: result may be inaccurate\n";

std::string end_like(const std::string& text, const std::string& expected) {
  return text.substr(text.size() > expected.size() ? text.size() - expected.size() : 0);
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A working directory holding the twelve-node example and an output directory.
struct ExampleDir {
  ExampleDir() {
    dir.write("ring12.dat", example("ring12.dat"));
    EXPECT_EQ(::mkdir(dir.file("out").c_str(), 0755), 0);
  }
  // out/<name> as a link to /dev/full: it opens, and its writes fail with ENOSPC.
  void full_disk_for(const std::string& name) const {
    EXPECT_EQ(::symlink("/dev/full", dir.file("out/" + name).c_str()), 0);
  }
  TempDir dir;
};

// Shows that opening both circuits of line 5, the double line that feeds the
// spur 105-108, leaves the spur without a tie to ground: the solve warns, and
// the report carries the same warning line directly before its elapsed time.
TEST(OutputEndToEnd, ReportOfARadialLineOpenedCarriesTheWarning) {
  ExampleDir e;
  const ToolRun run = run_tool(e.dir, {"ring12.dat", "1", "5", "0", "0", "0"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, kSingularWarning + "\a");
  const std::string report = mask_report_times(e.dir.read("out/bunryu5.out"));
  const std::string tail = "     EAST-MILL (        13)   1    0.2(%)\n" + kSingularWarning + "\n演算時間：<seconds>秒\n";
  EXPECT_EQ(end_like(report, tail), tail);
  EXPECT_EQ(report.find('\a'), std::string::npos);
}

// Shows that a report or an echo file on a full disk is announced as not
// written, with its name, and the batch run ends with status 3. A report not
// written is a refusal: no sentence of a written report follows. The echo file
// is only shown to the user: the load and the calculation go on.
TEST(OutputEndToEnd, FilesOnAFullDisk) {
  struct Case {
    const char* file;
    std::string err;
    bool report_written;
  };
  const Case cases[] = {
      {"flow101.out", "\n結果ファイル「out/flow101.out」に書き込めませんでした。キーを押して下さい。！！！！\n", false},
      {"data_chk.out", "Warning: File is not written to the end: out/data_chk.out\n\a", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ExampleDir e;
    e.full_disk_for(c.file);
    const ToolRun run = run_tool(e.dir, {"ring12.dat", "7", "101", "0", "0", "0"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out.find("\n計算結果は「out/flow101.out」に出力しました。\n") != std::string::npos, c.report_written)
        << run.out;
  }
}

// Shows that an output directory that cannot be written (here "out" is a plain
// file, since a root user writes through any permission bits) gives one warning
// for the echo file, then the report's open refusal.
TEST(OutputEndToEnd, OutputDirectoryThatCannotBeWritten) {
  TempDir dir;
  dir.write("ring12.dat", example("ring12.dat"));
  dir.write("out", "");
  const ToolRun run = run_tool(dir, {"ring12.dat", "7", "101", "0", "0", "0"});
  EXPECT_EQ(count_of(run.err, "File is not opened"), 1u) << run.err;
  EXPECT_EQ(count_of(run.err, "\a"), 1u) << run.err;
  EXPECT_NE(run.err.find("Warning: File is not opened: out/data_chk.out\n\a"
                         "\n結果ファイルをオープンできませんでした。キーを押して下さい。！！！！\n"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace orv::test
