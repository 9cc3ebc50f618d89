// The number prompts fed key bytes, the scanned reads, the pause, the report
// frame and the number-to-text conversions.
#include <gtest/gtest.h>

#include "services/console_services.h"
#include "runtime/failure.h"
#include "support/fake_platform.h"
#include "support/tool_run.h"

namespace orv {
namespace {

using test::FakeSession;

// Each case's keys are the whole input of a fresh session, so the result depends only on those
// bytes and on the default that an empty entry returns.
TEST(NumberPrompts, IntegerEntryEditing) {
  struct Case {
    const char* keys;
    int default_value;
    int expected;
    const char* why;
  } cases[] = {
      {"\n", 12, 12, "Enter at once keeps the default"},
      {"7\b\n", 12, 12, "an entry emptied by Backspace counts as empty"},
      {"7\x7f\n", 12, 12, "DEL erases like Backspace"},
      {"-\n", 12, 0, "a lone minus gives 0"},
      {"12-3\n", 0, 12, "digits up to the minus that follows them"},
      {"--5\n", 0, 0, "two minus signs before the digits give 0"},
      {"-45\r", 0, -45, "carriage return ends the entry too"},
      {"1a2 3\n", 0, 123, "other keys are ignored"},
      {"\b\b9\n", 0, 9, "Backspace on an empty entry does nothing"},
      {"", 5, 5, "end of input ends the entry as Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSession f(c.keys);
    EXPECT_EQ(edit_number(f.s, c.default_value, "FB"), c.expected);
  }
}

// "12\b3x\n" echoes 1 and 2, erases the 2 as "\b \b", echoes 3 and nothing for x, and ends with
// "\r\n", which gives 13; the edit prompt shows its default after the arrow.
TEST(NumberPrompts, EchoAndErasingOnScreen) {
  FakeSession f("12\b3x\n");
  EXPECT_EQ(edit_number(f.s, 0, "FB"), 13);
  EXPECT_EQ(f.console.out, "FB = 0 ----> 12\b \b3\r\n");

  FakeSession g("\n");
  // read_number's prompt has no default or arrow.
  EXPECT_EQ(read_number(g.s, "FF"), 0) << "read_number's empty entry gives 0";
  EXPECT_EQ(g.console.out, "FF = \r\n");
}

// The 0x03 byte ends both integer prompts through a ProcessExit with status 1.
TEST(NumberPrompts, InterruptKeyEndsIntegerPromptsOnly) {
  FakeSession f("1\x03");
  EXPECT_EQ(test::exit_status_of([&] { edit_number(f.s, 0, "FB"); }), 1);
  FakeSession g("\x03");
  EXPECT_EQ(test::exit_status_of([&] { read_number(g.s, "CASE"); }), 1);
  // The literal is split so that \x03 stays one byte; "\x03E3" would read the E as part of the hex
  // escape.
  FakeSession h("1.5\x03" "E3\n");
  EXPECT_DOUBLE_EQ(read_real_number(h.s, "VB"), 1500.0) << "the real prompt ignores the interrupt key";
}

// Digits stop at the first byte that does not fit: "1.2.3" gives 1.2, and "66e" has an exponent
// with no digits, so it gives 66.
TEST(NumberPrompts, RealEntry) {
  struct Case {
    const char* keys;
    double expected;
  } cases[] = {{"\n", 0.0}, {"1.5E3\n", 1500.0}, {"1.2.3\n", 1.2}, {"-\n", 0.0}, {"66e\n", 66.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FakeSession f(c.keys);
    EXPECT_DOUBLE_EQ(read_real_number(f.s, "VB"), c.expected);
  }
}

// "\n  1 2\n3\n": the first read skips the empty line and takes "1", the kept " 2" answers the
// second read, and "3" comes from the next line.
TEST(ScannedReads, WordsKeepTheRestOfTheirLine) {
  FakeSession f("\n  1 2\n3\n");
  EXPECT_EQ(scan_input(f.s, "%s").word(1, "k"), "1") << "empty lines and blanks are skipped";
  EXPECT_EQ(scan_input(f.s, "%s").word(1, "k"), "2") << "the rest of the line serves the next read";
  EXPECT_EQ(scan_input(f.s, "%d").integer(1, "k"), 3);
  EXPECT_TRUE(scan_input(f.s, "%s").empty()) << "end of input gives an empty list";
}

// The console has a single read position, so after read_line takes "1 2\n", key reads start at
// "7\n"; the kept "2" is still there for the next scanned read.
TEST(ScannedReads, KeysComeAfterTheLinesTaken) {
  FakeSession f("1 2\n7\n");
  EXPECT_EQ(scan_input(f.s, "%s").word(1, "k"), "1");
  EXPECT_EQ(edit_number(f.s, 0, "FB"), 7) << "a key prompt reads the next line, not the kept rest";
  EXPECT_EQ(scan_input(f.s, "%s").word(1, "k"), "2");
}

// "abc" fails %d, so the whole line goes, the 5 with it, and the next read takes 6; the third read
// finds no input and gets an empty list.
TEST(ScannedReads, UnmatchedNumberWarnsAndDropsItsLine) {
  FakeSession f("abc 5\n6\n");
  EXPECT_TRUE(scan_input(f.s, "%d").empty());
  EXPECT_NE(f.console.err.find("Data is not matched for the format"), std::string::npos);
  EXPECT_EQ(scan_input(f.s, "%d").integer(1, "k"), 6) << "the rest of the unmatched line is gone";
  EXPECT_EQ(test::failure_of([&] { scan_input(f.s, "%d").integer(1, "k"); }), msg::kIndexOutOfRange)
      << "taking element 1 of an empty list fails";
}

// A nonzero wait of 0.5 s becomes 500 ms of sleep_ms, and the key "x" is left unread.
TEST(Pause, TimedPauseSleepsWithoutReadingAKey) {
  FakeSession f("x");
  pause_message(f.s, "wait\n", 0.5);
  EXPECT_EQ(f.console.err, "wait\n");
  EXPECT_EQ(f.console.slept_ms, 500);
  EXPECT_EQ(f.console.unread(), "x");
}

// With no wait, one key is read, and the message is blanked by as many spaces as it has bytes: 3
// for "ab\n", 33 for the default, 1 for "m".
TEST(Pause, KeyWaitErasesTheMessage) {
  FakeSession f("k");
  pause_message(f.s, "ab\n", 0);
  EXPECT_EQ(f.console.err, "ab\n\r   \r");
  EXPECT_EQ(f.console.unread(), "");

  FakeSession g("k");
  pause_message(g.s, std::nullopt, 0);
  EXPECT_EQ(g.console.err, "Please hit any key to continue !!\r" + std::string(33, ' ') + "\r");

  FakeSession h("k");
  pause_message(h.s, "", 0);
  EXPECT_EQ(h.console.err, "") << "an empty message prints and erases nothing";
  EXPECT_EQ(h.console.unread(), "");

  FakeSession i("\x03");
  EXPECT_EQ(test::exit_status_of([&] { pause_message(i.s, "m", 0); }), 1);
  EXPECT_EQ(i.console.err, "m\r \r") << "the erasing comes before the end";
}

// Like %G, 1e6 reaches the six-digit precision and goes to exponent form, while 12345 stays plain.
TEST(NumberText, RealTextIsPercentG) {
  EXPECT_EQ(real_text(12), "12");
  EXPECT_EQ(real_text(0.5), "0.5");
  EXPECT_EQ(real_text(1e6), "1E+06");
  EXPECT_EQ(real_text(1.5e6), "1.5E+06");
  EXPECT_EQ(real_text(12345), "12345");
  EXPECT_EQ(number_text(-3), "-3");
}

// The fixed clock's time fills the creation line, and a rule of 65 slashes frames the header.
TEST(ReportFrame, HeaderAndElapsedTimeBytes) {
  test::TempDir dir;
  FakeSession f;
  f.s.settings.mMODE = "";
  OutputFile report(dir.file("r.out"));
  write_report_header(f.s, report, "ＤＣフロー計算結果");
  start_timer(f.s);
  // step_ms is 0, so only these 400 ms pass between the two readings; under one second, they show
  // as 0秒.
  f.clock.ticks += 400;
  write_elapsed_time(f.s, report);
  report.close();
  const std::string rule(65, '/');
  EXPECT_EQ(dir.read("r.out"), rule + "\n" +
                                   " ＤＣフロー計算結果  ORVELLA  Ver 2.13a  \n"
                                   "\n"
                                   "       作成日時：2009年3月1日9時5分\n"
                                   "\n"
                                   "                 url:http://orvella.example/tools/index.html\n" +
                                   rule + "\n" +
                                   "\n演算時間：      0秒\n");
}

}  // namespace
}  // namespace orv
