// The load-flow deck reader: the marker lines that open and close the branch
// section, the swing-node line, and the branch fields cut at the line end.
#include "front/deck_reader.h"

#include <gtest/gtest.h>

#include "runtime/failure.h"
#include "support/reader_session.h"

namespace orv::test {
namespace {

// A branch line: number 8-15, sending 18-25, receiving 28-35, circuits 39, R 43-51,
// X 55-63, name from 102.
//                       12345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567
const std::string kB7 = "              7       101       102          0.0200      0.2000                                      LINE-7";
const std::string kB8 = "              8       102       103          0.0300      0.3000                                      LINE-8";
// Columns 1-81 of a swing-node line: the marker in columns 44-65.
//                          123456789012345678901234567890123456789012345678901234567890123456789012345678901
const std::string kSwing = "     SWING                                 KSW ( SWING NODE NO. )                ";
const std::string kStart = "1   SYSTEM (BRANCH) \n";  // 21 bytes, the shortest start line
const std::string kEnd = "1       TAP-CONTROL DATA\n";

class DeckReaderTest : public ::testing::Test {
 protected:
  // Both passes on `text`; the failure message, "" when none. The console output
  // of the reading pass stays in r.fake.console.out.
  std::string parse(const std::string& text) {
    r.fake.console.out.clear();
    return failure_of([&] {
      TextLines lines = TextLines::from_text(text);
      const std::vector<NumberedLine> gathered = read_deck_section(r.s, lines);
      OutputFile echo = r.open_echo();
      parse_deck_lines(r.s, gathered, echo, BB);
    });
  }
  std::vector<std::int32_t> branch_numbers() const {
    std::vector<std::int32_t> numbers;
    for (const Branch& b : r.model.CC) numbers.push_back(b.number);
    return numbers;
  }

  ReaderSession r;
  std::vector<Complex> BB;
};

TEST_F(DeckReaderTest, MarkerLinesOpenAndCloseTheBranchSection) {
  const std::string b7 = kB7 + "\n", b8 = kB8 + "\n";
  struct Case {
    std::string text;
    std::string flags;
    std::vector<std::int32_t> branches;
    const char* why;
  };
  const Case cases[] = {
      {"1   SYSTEM (BRANCH)\n" + b7, "", {}, "a start line of 20 bytes is a short line"},
      {kStart + b7, "START FLAG\n", {7}, "a start line of 21 bytes opens the section"},
      {b8 + b8 + kStart + b7, "START FLAG\n", {7}, "lines before the start line are not branches"},
      {kStart + b7 + "     LOAD FLOW CONDITIO\n" + b8, "START FLAG\n", {7, 8},
       "a line of 23 bytes is never an end line"},
      {kStart + b7 + "     LOAD FLOW CONDITION", "START FLAG\nEND FLAG\n", {7},
       "the end text on a 24-byte last line"},
      {kStart + b7 + "     LOAD FLOW CONDITION\n" + b8, "START FLAG\nEND FLAG\n", {7},
       "nothing after the end line is read"},
      {kStart + b7 + kEnd + b8, "START FLAG\nEND FLAG\n", {7}, "TAP-CONTROL ends the section"},
      {kEnd + kStart + b7, "END FLAG\n", {}, "an end line before the start line"},
      {kStart + b7 + kStart + "\n" + b8, "START FLAG\nSTART FLAG\n", {7, 8},
       "a repeated start line and an empty line give no branch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(parse(c.text), "");
    EXPECT_EQ(r.fake.console.out, c.flags);
    EXPECT_EQ(branch_numbers(), c.branches);
  }
}

TEST_F(DeckReaderTest, SwingNodeLineBeforeTheEndLineSetsTheSwingNode) {
  struct Case {
    std::string text;
    std::int32_t SWNODE;
    std::string failure;
    const char* why;
  };
  const std::string swing88 = kSwing + "   101\n";  // number in columns 82-87, line end in 88
  const std::string none;
  const Case cases[] = {
      {swing88 + kStart + kEnd, 101, none, "88 bytes reach column 88"},
      {kSwing + "  101\n" + kStart + kEnd, 55, msg::kIndexOutOfRange, "87 bytes are too short"},
      {kSwing + "       \n" + kStart + kEnd, 0, none, "blank columns 82-88 give 0"},
      {kStart + kB7 + "\n" + kEnd, 55, none, "no swing-node line keeps the earlier value"},
      {kStart + kEnd + swing88, 55, none, "a swing-node line after the end line is not read"},
      {swing88 + kSwing + "    202\n" + kStart + kEnd, 202, none, "the last swing-node line wins"},
      {kStart + swing88 + kEnd, 101, none, "inside the section too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    r.model.SWNODE = 55;
    EXPECT_EQ(parse(c.text), c.failure);
    EXPECT_EQ(r.model.SWNODE, c.SWNODE);
  }
  // The swing-node line inside the section is gathered, but its columns 8-15
  // hold no branch number.
  ASSERT_EQ(parse(kStart + swing88 + kEnd), "");
  EXPECT_TRUE(r.model.CC.empty());
}

// Shows that a swing-node line too short for its number fails with the line that
// names it, by its number in the file (short lines count).
TEST_F(DeckReaderTest, ShortSwingNodeLineIsNamed) {
  const std::string swing87 = kSwing + "  101";
  const std::string report = failure_report_of([&] {
    TextLines lines = TextLines::from_text("HEAD\n\n" + swing87 + "\n" + kStart + kEnd);
    read_deck_section(r.s, lines);
  });
  ASSERT_NE(report.find("Error: Index is out of range\n"), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.find("line ")), "line 3: " + swing87.substr(0, 80) + "\n");
}

// Shows that a branch line whose resistance or reactance is not finite is refused
// with status 2, a message naming the field by its columns, and the line.
TEST_F(DeckReaderTest, ResistanceOrReactanceThatIsNotFiniteIsRefused) {
  struct Case {
    std::string line;
    const char* field;
  };
  const Case cases[] = {
      {kB7.substr(0, 42) + "    1e999" + kB7.substr(51), "43-51列目：送電線抵抗（ＰＵ値）"},
      {kB7.substr(0, 54) + "   -1e999" + kB7.substr(63), "55-63列目：送電線リアクタンス（ＰＵ値）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(exit_status_of([&] { parse(kStart + kB8 + "\n" + c.line + "\n" + kEnd); }), 2);
    EXPECT_EQ(r.fake.console.out, std::string("START FLAG\nEND FLAG\n\n") + c.field +
                                      "の数値が範囲外です。データを確認して下さい。\nline 3: " + c.line.substr(0, 80) +
                                      "\n");
  }
}

TEST_F(DeckReaderTest, BranchFieldsEndAtTheLineEnd) {
  struct Case {
    std::string line;  // after the start line
    double circuits;
    Complex impedance;
    std::string name;
    const char* why;
  };
  const std::string b7_102 = kB7.substr(0, 101);  // columns 1-101
  const Case cases[] = {
      {kB7 + "\n", 1, {0.02, 0.2}, "LINE-7", "blank column 39: one circuit"},
      {kB7.substr(0, 38) + "2" + kB7.substr(39) + "\n", 2, {0.01, 0.1}, "LINE-7", "two circuits halve R, X"},
      {kB7.substr(0, 38) + "0" + kB7.substr(39) + "\n", 0, {0.02, 0.2}, "LINE-7", "0: out of service"},
      {kB7.substr(0, 38) + "A" + kB7.substr(39) + "\n", 0, {0.02, 0.2}, "LINE-7", "a letter counts as 0"},
      {kB7.substr(0, 42) + "   0.0125\n" + kB8 + "\n", 1, {0.0125, 0.0}, "", "line end after R: X is 0"},
      {kB7.substr(0, 42) + "   0.01\n" + kB8 + "\n", 1, {0.01, 0.0}, "", "line end inside the R field"},
      {kB7.substr(0, 38) + "\n", 0, {0.0, 0.0}, "", "line end in column 39: no circuits, no R, X"},
      {b7_102 + "\n", 1, {0.02, 0.2}, "", "line end in column 102: empty name"},
      {b7_102 + "   \n", 1, {0.02, 0.2}, "   ", "a blank name stays blank"},
      {b7_102 + "  MAIN  \n", 1, {0.02, 0.2}, "  MAIN  ", "blanks around a name stay"},
      {kB7, 1, {0.02, 0.2}, "LINE-7", "last line without a line end keeps its last byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(parse(kStart + c.line), "");
    ASSERT_FALSE(BB.empty());
    EXPECT_EQ(r.model.CC[0].number, 7);
    EXPECT_EQ(r.model.CC[0].sending, 101);
    EXPECT_EQ(r.model.CC[0].receiving, 102);
    EXPECT_EQ(r.model.LL[0], c.circuits);
    EXPECT_DOUBLE_EQ(BB[0].real(), c.impedance.real());
    EXPECT_DOUBLE_EQ(BB[0].imag(), c.impedance.imag());
    EXPECT_EQ(r.model.NAME[0], c.name);
  }
  // The next line after a short one is a branch of its own.
  ASSERT_EQ(parse(kStart + kB7.substr(0, 48) + "\n" + kB8 + "\n"), "");
  EXPECT_EQ(branch_numbers(), (std::vector<std::int32_t>{7, 8}));
  EXPECT_DOUBLE_EQ(BB[1].imag(), 0.3);
  // The echo line carries no record letter.
  ASSERT_EQ(parse(kStart + kB7.substr(0, 38) + "2" + kB7.substr(39) + "\n"), "");
  EXPECT_EQ(r.echo(), "         7        101        102  2    0.01000    0.10000 LINE-7\n");
}

TEST_F(DeckReaderTest, LoadPrintsItsMessagesAndLeavesNoGeneratorsOrNodeRecords) {
  const std::string with_swing = r.data_file(kSwing + "   101\n" + kStart + kB7 + "\n" + kB8 + "\n" + kEnd);
  r.model.GEN.push_back(Generator{101, 100.0, 1.0, 0.3, 0.2, "OLD"});
  r.model.LOAD.push_back(NodeRecord{101, 1.0, 0.0, "OLD"});
  read_branch_deck(r.s, with_swing);
  EXPECT_EQ(r.fake.console.out, "\n" + with_swing +
                                    " を読込み中です。しばらくお待ち下さい\n"
                                    "START FLAG\n"
                                    "END FLAG\n"
                                    "データ読込み完了\n"
                                    "SWNODE=101\n"
                                    "\nデータ変換を行っていいます。しばらくお待ち下さい\n");
  EXPECT_TRUE(r.model.GEN.empty());
  EXPECT_TRUE(r.model.LOAD.empty());
  EXPECT_EQ(r.model.NN, (std::vector<std::int32_t>{101, 102, 103}));
  EXPECT_EQ(r.echo(),
            "         7        101        102  1    0.02000    0.20000 LINE-7\n"
            "         8        102        103  1    0.03000    0.30000 LINE-8\n");

  // A deck without a swing-node line keeps the swing node from before.
  const std::string without_swing = r.data_file(kStart + kB7 + "\n" + kEnd);
  r.fake.console.out.clear();
  read_branch_deck(r.s, without_swing);
  EXPECT_NE(r.fake.console.out.find("SWNODE=101\n"), std::string::npos);
  EXPECT_EQ(r.model.SWNODE, 101);
  EXPECT_EQ(r.model.CC.size(), 1u);
}

}  // namespace
}  // namespace orv::test
