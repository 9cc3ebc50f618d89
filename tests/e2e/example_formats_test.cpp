// End-to-end runs of orvelcalc on the bundled twelve-node network in its three
// formats: the echo files of the card and deck examples, the same network behind
// all three, and the status of a run that a malformed card or deck line stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ring12_echo.h"
#include "support/tool_run.h"

namespace orv::test {
namespace {

// Loads example `name` in batch mode with the calculation number 0, which runs
// nothing: the run ends as a usage error (status 2) after the load.
ToolRun load_example(const TempDir& dir, const std::string& name) {
  dir.write(name, example(name));
  return run_tool(dir, {name, "0", "0", "0", "0", "0"});
}

TEST(ExampleFormats, CardExampleIsReadAsCards) {
  // Shows that a file with a TEND line is read as cards, its cards echoed into
  // the echo file only, with the values of the table and of the G3 cards.
  TempDir dir;
  const ToolRun run = load_example(dir, "ring12.card");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "\nring12.card を読込み中です。しばらくお待ち下さい\n"
            "データ読込み完了\n"
            "\nデータ変換を行っていいます。しばらくお待ち下さい\n");
  EXPECT_EQ(run.err, "");
  expect_same_text(ring12_echo(), dir.read("out/data_chk.out"),
                   "echo file of ring12.card");
}

TEST(ExampleFormats, DeckExampleIsReadAsALoadFlowDeck) {
  // Shows that a file with a "1   SYSTEM" line is read as a load-flow deck: its
  // branch section echoed without record letters, the swing node 101 taken.
  TempDir dir;
  const ToolRun run = load_example(dir, "ring12.deck");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "\nring12.deck を読込み中です。しばらくお待ち下さい\n"
            "START FLAG\n"
            "END FLAG\n"
            "データ読込み完了\n"
            "SWNODE=101\n"
            "\nデータ変換を行っていいます。しばらくお待ち下さい\n");
  EXPECT_EQ(run.err, "");
  expect_same_text(ring12_branch_lines(""), dir.read("out/data_chk.out"), "echo file of ring12.deck");
}

TEST(ExampleFormats, ThreeExamplesDescribeOneNetwork) {
  // Shows that the record, card and deck examples give the same branches (and
  // the record and card examples the same generators and nodes), through what
  // each load echoes.
  TempDir dat, card, deck;
  ASSERT_EQ(load_example(dat, "ring12.dat").status, 2);
  ASSERT_EQ(load_example(card, "ring12.card").status, 2);
  ASSERT_EQ(load_example(deck, "ring12.deck").status, 2);
  const std::string record_echo = dat.read("out/data_chk.out");
  expect_same_text(record_echo, card.read("out/data_chk.out"), "card echo against record echo");

  std::string record_branches;
  for (size_t at = 0; at < record_echo.size();) {
    const size_t end = record_echo.find('\n', at) + 1;
    if (record_echo.compare(at, 2, "B ") == 0) record_branches += record_echo.substr(at + 2, end - at - 2);
    at = end;
  }
  expect_same_text(record_branches, deck.read("out/data_chk.out"), "deck echo against record branches");
}

TEST(ExampleFormats, MalformedCardOrSwingLineEndsWithTheFacilityFailure) {
  // Shows that a card too short for its columns, a type code outside the table
  // and a short swing-node line end the run with status -1 (255 to the shell)
  // and the facility's message on standard error.
  struct Case {
    std::string text;
    std::string message;
    const char* why;
  };
  const Case cases[] = {
      {"TEND\nT        7       101       102\n", "Index is out of range", "T card of 37 bytes"},
      {"TEND\nG1     101         0    1000.0" + std::string(30, ' ') + "G1\n", "Index is out of range",
       "type code 0"},
      {"1   SYSTEM (BRANCH) \n" + std::string(43, ' ') + "KSW ( SWING NODE NO. )" + std::string(16, ' ') +
           "101\n",
       "Index is out of range", "swing-node line of 85 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    dir.write("net", c.text);
    const ToolRun run = run_tool(dir, {"net", "0", "0", "0", "0", "0"});
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace orv::test
