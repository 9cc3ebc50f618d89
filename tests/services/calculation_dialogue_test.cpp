// The report frame of the calculations: the warnings of a computation repeated in
// its report, and a report that cannot be written to the end.
#include "services/calculation_dialogue.h"

#include <gtest/gtest.h>

#include "runtime/failure.h"
#include "support/fake_platform.h"
#include "support/tool_run.h"

namespace orv {
namespace {

using test::FakeSession;

const std::string kWarningLine = "Warning: Singular: result may be inaccurate\n";

// The end of `text` as long as `expected`, to compare with it.
std::string end_like(const std::string& text, const std::string& expected) {
  return text.substr(text.size() > expected.size() ? text.size() - expected.size() : 0);
}

// Shows that each warning printed since the computation started stands in the
// report, without the beep, directly before the elapsed-time line; that a second
// report does not repeat them, and that a new computation starts without them.
TEST(ReportFrame, WarningsOfTheComputationBeforeTheElapsedTime) {
  test::TempDir dir;
  FakeSession f;
  f.s.model.xfname = "net.dat";
  auto write_report = [&](const std::string& name) {
    std::optional<OutputFile> report = open_report(f.s, dir.file(name), "TITLE");
    ASSERT_TRUE(report);
    report->write("LAST ROW\n");
    close_report(f.s, *report);
  };
  announce_computation(f.s);
  f.s.computation_warning(msg::kSingular);
  f.s.computation_warning(msg::kSingular);
  EXPECT_EQ(f.console.err, kWarningLine + "\a" + kWarningLine + "\a");
  write_report("a.out");
  const std::string warned = "LAST ROW\n" + kWarningLine + kWarningLine + "\n演算時間：      0秒\n";
  EXPECT_EQ(end_like(dir.read("a.out"), warned), warned);
  EXPECT_FALSE(f.s.refused);

  const std::string quiet = "入力ファイル名:net.dat\nLAST ROW\n\n演算時間：      0秒\n";
  write_report("b.out");
  EXPECT_EQ(end_like(dir.read("b.out"), quiet), quiet) << "a second report of the computation";

  f.s.computation_warning(msg::kSingular);  // a loop coefficient's solve, no report
  announce_computation(f.s);
  write_report("c.out");
  EXPECT_EQ(end_like(dir.read("c.out"), quiet), quiet) << "the next computation";
}

// Shows that a report that cannot be written to the end is refused with its name
// for the pause time, the run counts as refused, and neither end form follows: no
// sentence in batch mode, no key wait and no remembered path in menu mode.
TEST(ReportFrame, ReportNotWrittenToTheEndIsRefused) {
  const std::string refusal =
      "\n結果ファイル「/dev/full」に書き込めませんでした。キーを押して下さい。！！！！\n";
  for (const bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "menu mode" : "batch mode");
    FakeSession f("\n");
    f.s.settings.mMODE = menu ? "コンソールモード" : "";
    f.s.settings.mWAIT = 0.5;
    announce_computation(f.s);
    std::optional<OutputFile> report = open_report(f.s, "/dev/full", "TITLE");
    ASSERT_TRUE(report) << "/dev/full opens; its writes fail";
    close_report(f.s, *report);
    end_with_report(f.s, "/dev/full");
    EXPECT_EQ(f.console.err, refusal);
    EXPECT_EQ(f.console.slept_ms, 500);
    EXPECT_TRUE(f.s.refused);
    EXPECT_EQ(f.console.out.find("計算結果は"), std::string::npos) << f.console.out;
    EXPECT_EQ(f.console.unread(), "\n") << "no key is waited for";
    EXPECT_EQ(f.s.settings.mOUTFILE, "");

    // The next report that is written ends as usual.
    test::TempDir dir;
    report = open_report(f.s, dir.file("good.out"), "TITLE");
    ASSERT_TRUE(report);
    close_report(f.s, *report);
    end_with_report(f.s, "good.out");
    const std::string& shown = menu ? f.console.err : f.console.out;
    EXPECT_NE(shown.find("計算結果は「good.out」"), std::string::npos) << shown;
  }
}

// Shows that the computation-start message is written out before the computation,
// which may take minutes, starts; a buffered standard output would hold it back.
TEST(CalculationDialogue, ComputationStartMessageGoesOutAtOnce) {
  test::FakeSession f;
  f.s.out("before\n");
  announce_computation(f.s);
  EXPECT_EQ(f.console.out, "before\n\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n");
  EXPECT_EQ(f.console.flushed, f.console.out.size());
}

}  // namespace
}  // namespace orv
