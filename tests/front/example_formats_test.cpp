// End-to-end runs of orvelcalc on the bundled twelve-node network in its three
// formats: the echo files of the card and deck examples, the same network behind
// all three, and the status of a run that a malformed card or deck line stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tool_run.h"

namespace orv::test {
namespace {

// The branches of the twelve-node network as every format echoes them, checked
// by hand against the network's description: branch 5 has two circuits, so its
// R 0.008 and X 0.08 are halved; branch 14 has none (out of service) and keeps
// R 0.006 and X 0.06 as written.
const std::vector<std::string> kBranchFields = {
    "         1        101        102  1    0.00200    0.02000 NORTH-EAST\n",
    "         2        102        103  1    0.00200    0.02500 EAST-SOUTH\n",
    "         3        103        104  1    0.00300    0.03000 SOUTH-WEST\n",
    "         4        104        101  1    0.00200    0.02000 WEST-NORTH\n",
    "         5        101        105  2    0.00400    0.04000 NORTH-HILL\n",
    "         6        105        106  1    0.00500    0.05000 HILL-LAKE\n",
    "         7        106        107  1    0.00600    0.06000 LAKE-PORT\n",
    "         8        107        108  1    0.00800    0.08000 PORT-CAPE\n",
    "         9        103        109  1    0.00300    0.03500 SOUTH-MINE\n",
    "        10        109        110  1    0.00400    0.04000 MINE-FORD\n",
    "        11        110        111  1    0.00400    0.04500 FORD-GLEN\n",
    "        12        111        103  1    0.00300    0.03000 GLEN-SOUTH\n",
    "        13        102        112  1    0.00500    0.05000 EAST-MILL\n",
    "        14        112        104  0    0.00600    0.06000 MILL-WEST\n",
};

// G-NORTH has type code 2 and no G3 card: the built-in 1.70, 0.35, 0.25. G-MINE
// and G-MILL have type code 1 (1.55, 0.25, 0.20), replaced by their G3 cards.
const char* const kGeneratorAndNodeLines =
    "G        101     1000.0    1.70000    0.35000    0.25000 G-NORTH\n"
    "G        109      500.0    1.60000    0.30000    0.24000 G-MINE\n"
    "G        112      300.0    1.20000    0.30000    0.23000 G-MILL\n"
    "N        101    1.20000    0.30000 NORTH\n"
    "N        102    0.00000    0.40000 EAST\n"
    "N        103    0.00000    0.50000 SOUTH\n"
    "N        104    0.00000    0.30000 WEST\n"
    "N        105    0.00000    0.20000 HILL\n"
    "N        106    0.00000    0.10000 LAKE\n"
    "N        107    0.00000    0.10000 PORT\n"
    "N        108    0.00000    0.05000 CAPE\n"
    "N        109    0.60000    0.10000 MINE\n"
    "N        110    0.00000    0.20000 FORD\n"
    "N        111    0.00000    0.15000 GLEN\n"
    "N        112    0.30000    0.10000 MILL\n";

std::string joined(const std::vector<std::string>& lines, const std::string& prefix) {
  std::string text;
  for (const std::string& line : lines) text += prefix + line;
  return text;
}

// Loads example `name` in batch mode with a calculation number that runs nothing.
ToolRun load_example(const TempDir& dir, const std::string& name) {
  dir.write(name, example(name));
  return run_tool(dir, {name, "0", "0", "0", "0", "0"});
}

TEST(ExampleFormats, CardExampleIsReadAsCards) {
  // Shows that a file with a TEND line is read as cards, its cards echoed into
  // the echo file only, with the values of the table and of the G3 cards.
  TempDir dir;
  const ToolRun run = load_example(dir, "ring12.card");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "\nring12.card を読込み中です。しばらくお待ち下さい\n"
            "データ読込み完了\n"
            "\nデータ変換を行っていいます。しばらくお待ち下さい\n");
  EXPECT_EQ(run.err, "");
  expect_same_text(joined(kBranchFields, "B ") + kGeneratorAndNodeLines, dir.read("out/data_chk.out"),
                   "echo file of ring12.card");
}

TEST(ExampleFormats, DeckExampleIsReadAsALoadFlowDeck) {
  // Shows that a file with a "1   SYSTEM" line is read as a load-flow deck: its
  // branch section echoed without record letters, the swing node 101 taken.
  TempDir dir;
  const ToolRun run = load_example(dir, "ring12.deck");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "\nring12.deck を読込み中です。しばらくお待ち下さい\n"
            "START FLAG\n"
            "END FLAG\n"
            "データ読込み完了\n"
            "SWNODE=101\n"
            "\nデータ変換を行っていいます。しばらくお待ち下さい\n");
  EXPECT_EQ(run.err, "");
  expect_same_text(joined(kBranchFields, ""), dir.read("out/data_chk.out"), "echo file of ring12.deck");
}

TEST(ExampleFormats, ThreeExamplesDescribeOneNetwork) {
  // Shows that the record, card and deck examples give the same branches (and
  // the record and card examples the same generators and nodes), through what
  // each load echoes.
  TempDir dat, card, deck;
  ASSERT_EQ(load_example(dat, "ring12.dat").status, 0);
  ASSERT_EQ(load_example(card, "ring12.card").status, 0);
  ASSERT_EQ(load_example(deck, "ring12.deck").status, 0);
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
