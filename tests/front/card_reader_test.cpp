// The card-format reader: gathering up to the first empty line, the fields of T,
// X, G1, G3 and N cards at their columns, the built-in generator table, and the
// failures of cards too short for the columns at which they are read.
#include "front/card_reader.h"

#include <gtest/gtest.h>

#include "runtime/failure.h"
#include "support/reader_session.h"

namespace orv::test {
namespace {

// Full cards; every test below starts from one of them.
//                        123456789012345678901234567890123456789012345678901234567890123456789012345
const std::string kT7 =  "T        7       101       102         0.0200    0.2000             LINE-7";
// Same card as kT7 but with branch number 0 in columns 4-10, so the reader passes it over after
// column 10 and a short or non-finite card of this kind is not refused.
const std::string kT0 =  "T        0       101       102         0.0200    0.2000             LINE-0";
const std::string kX7 =  "X        7       101       102         0.2000    9.9999             LINE-7";
// Node 101 ends at column 10, type code 2 sits in columns 18-20, the rating 1000.0 fills columns
// 21-30 and the name starts at column 61.
const std::string kG1 =  "G1     101         2    1000.0                              G-NORTH";
const std::string kG10 = "G1       0         2    1000.0                              G-NONE";
// Xd, Xd' and Xd'' in columns 11-20, 21-30 and 31-40; they replace the table row of the G1 card
// only when this card is the next gathered card after it.
const std::string kG3 =  "G3              1.60      0.30      0.24";
// Generation in columns 21-30, load in columns 41-50, name from column 69.
const std::string kN =   "N      101               1.200               0.300                  NORTH";
const std::string kN0 =  "N        0               1.200               0.300                  ZERO";

// `card` cut or padded with blanks to `length` - 1 bytes, then its line end: a
// card of `length` bytes as the failure rules count them.
std::string card_of_length(std::string card, size_t length) {
  // The line end takes the last of the `length` bytes. For example, card_of_length(kT7, 9) keeps 8
  // bytes, so the newline sits in column 9 and a field that needs column 10 is out of range.
  card.resize(length - 1, ' ');
  return card + "\n";
}

// `card` with `text` written over its columns from `column` on.
std::string with_columns(std::string card, size_t column, const std::string& text) {
  // Columns are 1-based: with_columns(kG1, 18, " 11") overwrites columns 18-20 and leaves the
  // card's length unchanged.
  return card.replace(column - 1, text.size(), text);
}

// `r` and `BB` live for the whole test, so the loops below call parse again on the same fixture
// and expect each call to leave only the records of its own text.
class CardReaderTest : public ::testing::Test {
 protected:
  // Both passes of the reader on `text`; the failure message, "" when none.
  std::string parse(const std::string& text) {
    return failure_of([&] {
      TextLines lines = TextLines::from_text(text);
      // The first pass keeps each card with its line number in the file, so a later failure can
      // name the right line even when comment lines were dropped.
      const std::vector<NumberedLine> buf = gather_cards(lines);
      OutputFile echo = r.open_echo();
      // The second pass writes records into the session's model, an echo line per stored record
      // and one impedance per branch card into BB.
      parse_card_lines(r.s, buf, echo, BB);
    });
  }

  ReaderSession r;
  // One R + jX per branch card, after R and X are divided by the circuit count from column 33.
  std::vector<Complex> BB;
};

// A field that ends in column c needs a card of at least c bytes, the line end included. Example:
// a T card of 55 bytes reaches its reactance (46-55) but has no column 69 for the name, which
// gives kNotSuitableIndex rather than kIndexOutOfRange.
TEST_F(CardReaderTest, CardTooShortForAColumnFailsWithTheMessageOfItsLength) {
  // An empty expected failure means the card is accepted.
  const std::string none;
  const std::string out_of_range = msg::kIndexOutOfRange;
  const std::string not_suitable = msg::kNotSuitableIndex;
  // A G3 card is read only right after a G1 card, so the G3 cases put one of these in front.
  const std::string g1 = kG1 + "\n", g10 = kG10 + "\n";
  struct Case {
    std::string text;
    std::string failure;
    const char* why;
  };
  const Case cases[] = {
      {card_of_length(kT7, 9), out_of_range, "T: the branch number needs column 10"},
      {card_of_length(kT0, 10), none, "T with branch 0 reads nothing after column 10"},
      {card_of_length(kT7, 54), out_of_range, "T: the reactance needs column 55"},
      {card_of_length(kT7, 55), not_suitable, "T: no room for a name from column 69"},
      {card_of_length(kT7, 68), not_suitable, "T: the line end in column 68, before the name"},
      {card_of_length(kT7, 69), none, "T: the line end in column 69 gives an empty name"},
      {card_of_length(kX7, 54), out_of_range, "X cards read the unused second value too"},
      {card_of_length(kX7, 55), not_suitable, "X: no room for a name"},
      {card_of_length(kG1, 19), out_of_range, "G1: the type code needs column 20"},
      {card_of_length(kG10, 20), none, "G1 with node 0 reads nothing after column 20"},
      {card_of_length(kG1, 29), out_of_range, "G1: the rating needs column 30"},
      {card_of_length(kG1, 30), not_suitable, "G1: no room for a name from column 61"},
      {card_of_length(kG1, 60), not_suitable, "G1: the line end in column 60, before the name"},
      {card_of_length(kG1, 61), none, "G1: the line end in column 61 gives an empty name"},
      {g1 + card_of_length(kG3, 39), out_of_range, "G3 after G1: Xd'' needs column 40"},
      {g1 + card_of_length(kG3, 40), none, "G3 after G1 of 40 bytes"},
      {g10 + card_of_length(kG3, 39), none, "G3 after a G1 of node 0 is not read"},
      {card_of_length(kG3, 3), none, "G3 on its own is never read"},
      {card_of_length(kN, 9), out_of_range, "N: the node needs column 10"},
      {card_of_length(kN0, 10), none, "N with node 0 reads nothing after column 10"},
      {card_of_length(kN, 49), out_of_range, "N: the load needs column 50"},
      {card_of_length(kN, 50), not_suitable, "N: no room for a name from column 69"},
      {card_of_length(kN, 68), not_suitable, "N: the line end in column 68, before the name"},
      {card_of_length(kN, 69), none, "N: the line end in column 69 gives an empty name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(parse(c.text), c.failure);
  }
}

// Shows that the facility's failure of a card ends with the line that names the
// card, by its number in the file (dropped lines count): for a G3 card too short,
// the G3 card.
TEST_F(CardReaderTest, FailureOfACardNamesItsLine) {
  struct Case {
    std::string text;
    std::string named;
    const char* why;
  };
  // t40 stops before the reactance in columns 46-55, and g3 stops inside Xd'' in columns 31-40, so
  // both are too short.
  const std::string t40 = kT7.substr(0, 40), g3 = kG3.substr(0, 35);
  // Type code 11 lies past the ten rows of the built-in table; the failure names the G1 card, not
  // the G3 card after it.
  const std::string bad_code = with_columns(kG1, 18, " 11");
  const Case cases[] = {
      {"TEND\n* comment\n" + t40 + "\n", "line 3: " + t40 + "\n", "a card too short"},
      {bad_code + "\n" + kG3 + "\n", "line 1: " + bad_code + "\n", "a type code beyond the table"},
      {kG1 + "\n* comment\n" + g3 + "\n", "line 3: " + g3 + "\n", "a G3 card too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string report = failure_report_of([&] {
      TextLines lines = TextLines::from_text(c.text);
      const std::vector<NumberedLine> buf = gather_cards(lines);
      OutputFile echo = r.open_echo();
      parse_card_lines(r.s, buf, echo, BB);
    });
    // The report must carry the index message first, and its text from the first "line " to the
    // end must be exactly the naming line.
    ASSERT_NE(report.find("Error: Index is out of range\n"), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.find("line ")), c.named);
  }
}

// Shows that a card whose real field is not finite is refused with status 2, a
// message naming the field by its columns, and the card's line; a field that has
// no effect (the second value of an X card), or a card passed over, is not refused.
TEST_F(CardReaderTest, RealFieldThatIsNotFiniteIsRefused) {
  struct Case {
    std::string text;
    std::string message;  // "" when the cards are accepted
    const char* why;
  };
  // Builds the expected console text: a blank line, the columns and field name, the range message,
  // then the naming line.
  auto refusal = [](const char* columns, const char* field, const std::string& line) {
    return std::string("\n") + columns + "列目：" + field + "の数値が範囲外です。データを確認して下さい。\n" + line;
  };
  // A ten-column field holding 1e999 overflows to infinity; the reactance case uses the negative
  // form to show the sign does not matter.
  const std::string t_r = with_columns(kT7, 36, "     1e999"), t_x = with_columns(kT7, 46, "    -1e999");
  // x_unused puts the infinity in columns 46-55, the field an X card reads but does not use.
  const std::string x_x = with_columns(kX7, 36, "     1e999"), x_unused = with_columns(kX7, 46, "     1e999");
  const std::string g1 = with_columns(kG1, 21, "     1e999"), g3 = with_columns(kG3, 31, "     1e999");
  const std::string n_g = with_columns(kN, 21, "     1e999"), n_l = with_columns(kN, 41, "     1e999");
  const Case cases[] = {
      {t_r + "\n", refusal("36-45", "送電線抵抗（ＰＵ値）", "line 1: " + t_r + "\n"), "T card resistance"},
      {t_x + "\n", refusal("46-55", "送電線リアクタンス（ＰＵ値）", "line 1: " + t_x + "\n"), "T card reactance"},
      {x_x + "\n", refusal("36-45", "送電線リアクタンス（ＰＵ値）", "line 1: " + x_x + "\n"), "X card reactance"},
      {x_unused + "\n", "", "the second value of an X card has no effect"},
      {with_columns(kT0, 36, "     1e999") + "\n", "", "a card of branch 0 is passed over"},
      {g1 + "\n", refusal("21-30", "ＧＭＶＡ", "line 1: " + g1 + "\n"), "G1 card rating"},
      {kG1 + "\n" + g3 + "\n", refusal("31-40", "xd''(GMVAベース,pu)", "line 2: " + g3 + "\n"), "G3 card Xd''"},
      {n_g + "\n", refusal("21-30", "発電機発生(pu)", "line 1: " + n_g + "\n"), "N card generation"},
      {kT7 + "\n" + n_l + "\n", refusal("41-50", "負荷(pu)", "line 2: " + n_l + "\n"), "N card load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The console of the shared fixture keeps its text from earlier cases, so it is cleared before
    // each one.
    r.fake.console.out.clear();
    if (c.message.empty()) {
      EXPECT_EQ(parse(c.text), "");
      continue;
    }
    // A refusal ends the run with status 2, unlike the facility failures caught by parse; the
    // message goes to standard output.
    EXPECT_EQ(exit_status_of([&] { parse(c.text); }), 2);
    EXPECT_EQ(r.fake.console.out, c.message);
  }
}

TEST_F(CardReaderTest, ShortCardFailsAfterTheCardsBeforeItAreEchoed) {
  // The last card is 39 bytes plus its line end, short of the reactance, while the kT7 card before
  // it is whole.
  const std::string path = r.data_file("TEND\n" + kT7 + "\n" + card_of_length(kT7, 40));
  EXPECT_EQ(failure_of([&] { read_card_data(r.s, path); }), msg::kIndexOutOfRange);
  // The card before the short one is in the echo file.
  EXPECT_EQ(r.echo(), "B          7        101        102  1    0.02000    0.20000 LINE-7\n");
}

TEST_F(CardReaderTest, TypeCodeSelectsItsRowOfTheBuiltInTableWhereverItStands) {
  struct Case {
    const char* code;  // columns 18-20
    double xd, xd_transient, xd_subtransient;
    const char* why;
  };
  // The code is read from columns 18-20 wherever its digits stand, and a negative code selects the
  // row of its absolute value; codes 1 to 10 are the only rows.
  const Case cases[] = {
      {"  1", 1.55, 0.25, 0.20, "first row"},  {"  2", 1.70, 0.35, 0.25, "type 2"},
      {"  3", 1.00, 0.23, 0.18, "type 3"},     {"4  ", 1.20, 0.30, 0.23, "at the left"},
      {" 4 ", 1.20, 0.30, 0.23, "in the middle"}, {"  4", 1.20, 0.30, 0.23, "at the right"},
      {" -4", 1.20, 0.30, 0.23, "negative code: its absolute value"},
      {"  5", 1.60, 0.30, 0.24, "type 5"},     {"  6", 1.70, 0.38, 0.28, "type 6"},
      {"  7", 1.10, 0.30, 0.23, "type 7"},     {"  8", 1.20, 0.35, 0.26, "type 8"},
      {"  9", 1.90, 0.30, 0.20, "type 9"},     {" 10", 1.00, 0.28, 0.20, "last row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // ASSERT here because the checks below index GEN[0].
    ASSERT_EQ(parse(with_columns(kG1, 18, c.code) + "\n"), "");
    ASSERT_EQ(r.model.GEN.size(), 1u);
    EXPECT_EQ(r.model.GEN[0].xd, c.xd);
    EXPECT_EQ(r.model.GEN[0].xd_transient, c.xd_transient);
    EXPECT_EQ(r.model.GEN[0].xd_subtransient, c.xd_subtransient);
  }
}

TEST_F(CardReaderTest, TypeCodeOutsideTheTableFailsEvenWithAG3Card) {
  // A blank code fails like 0, and -11 fails like 11, since only 1 to 10 index the table.
  const char* codes[] = {"  0", "   ", " 11", "-11", " 20"};
  for (const char* code : codes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(parse(with_columns(kG1, 18, code) + "\n" + kG3 + "\n"), msg::kIndexOutOfRange);
  }
  // A generator card of node 0 is passed over before its type code is used.
  EXPECT_EQ(parse(with_columns(kG10, 18, "  0") + "\n"), "");
  EXPECT_TRUE(r.model.GEN.empty());
}

TEST_F(CardReaderTest, G3CardRightAfterItsGeneratorCardGivesTheReactances) {
  struct Case {
    std::string text;
    double xd, xd_transient, xd_subtransient;
    const char* why;
  };
  // Table values of type code 2: 1.70, 0.35, 0.25; the G3 card: 1.60, 0.30, 0.24.
  const Case cases[] = {
      {kG1 + "\n" + kG3 + "\n", 1.60, 0.30, 0.24, "G3 right after G1"},
      {kG1 + "\n* a comment\n" + kG3 + "\n", 1.60, 0.30, 0.24, "comments are dropped before parsing"},
      {kG1 + "\nTEND\n" + kG3 + "\n", 1.70, 0.35, 0.25, "a gathered TEND separates them"},
      {kG3 + "\n" + kG1 + "\n", 1.70, 0.35, 0.25, "G3 before G1; G1 as the last card"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(parse(c.text), "");
    ASSERT_EQ(r.model.GEN.size(), 1u);
    EXPECT_EQ(r.model.GEN[0].xd, c.xd);
    EXPECT_EQ(r.model.GEN[0].xd_transient, c.xd_transient);
    EXPECT_EQ(r.model.GEN[0].xd_subtransient, c.xd_subtransient);
  }
}

TEST_F(CardReaderTest, CardAfterAGeneratorCardIsStoredOnce) {
  // The first G3 is taken by the G1 before it and is not parsed again; the G1 of node 0 is passed
  // over, and the G3 after it is not read.
  ASSERT_EQ(parse(kG1 + "\n" + kG3 + "\n" + kN + "\n" + kG10 + "\n" + kG3 + "\n"), "");
  ASSERT_EQ(r.model.GEN.size(), 1u);
  EXPECT_EQ(r.model.GEN[0].rating, 1000.0);
  ASSERT_EQ(r.model.LOAD.size(), 1u);
  EXPECT_EQ(r.model.LOAD[0].node, 101);
  EXPECT_EQ(r.model.LOAD[0].generation, 1.2);
  EXPECT_EQ(r.model.LOAD[0].load, 0.3);
  // The generator's echo line shows the G3 reactances, not the table row of type code 2.
  EXPECT_EQ(r.echo(),
            "G        101     1000.0    1.60000    0.30000    0.24000 G-NORTH\n"
            "N        101    1.20000    0.30000 NORTH\n");
}

TEST_F(CardReaderTest, ColumnThirtyThreeGivesTheCircuitsThatDivideRAndX) {
  struct Case {
    std::string card;
    double circuits;
    Complex impedance;
    const char* why;
  };
  // The T card holds R 0.02 and X 0.2; the X card X 0.2 and 9.9999 in columns 46-55.
  const Case cases[] = {
      {kT7, 1, {0.02, 0.2}, "blank: one circuit"},
      {with_columns(kT7, 33, "2"), 2, {0.01, 0.1}, "two circuits halve R and X"},
      {with_columns(kT7, 33, "0"), 0, {0.02, 0.2}, "0: out of service, values as read"},
      {with_columns(kT7, 33, "A"), 0, {0.02, 0.2}, "a letter counts as 0"},
      {with_columns(kX7, 33, "2"), 2, {0.0, 0.1}, "X card: R 0, X from columns 36-45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(parse(c.card + "\n"), "");
    ASSERT_EQ(BB.size(), 1u);
    EXPECT_EQ(r.model.LL[0], c.circuits);
    EXPECT_DOUBLE_EQ(BB[0].real(), c.impedance.real());
    EXPECT_DOUBLE_EQ(BB[0].imag(), c.impedance.imag());
  }
  // The echo shows the values after the division.
  ASSERT_EQ(parse(with_columns(kT7, 33, "2") + "\n"), "");
  EXPECT_EQ(r.echo(), "B          7        101        102  2    0.01000    0.10000 LINE-7\n");
  EXPECT_EQ(r.model.CC[0].number, 7);
  EXPECT_EQ(r.model.CC[0].sending, 101);
  EXPECT_EQ(r.model.CC[0].receiving, 102);
}

TEST_F(CardReaderTest, NameRunsFromItsColumnToTheLineEnd) {
  struct Case {
    std::string text;
    std::string name;
    const char* why;
  };
  // Branch number 12 fills columns 4-10 and the card is cut to 68 columns, so anything appended
  // becomes the name from column 69.
  const std::string t12 = with_columns(kT7, 4, "     12").substr(0, 68);  // columns 1-68
  const std::string n12 = with_columns(kN, 4, "     12").substr(0, 68);
  const Case cases[] = {
      {t12 + "     \n", "12", "all blanks: the branch number"},
      {t12 + "\n", "12", "line end in column 69: the branch number"},
      {t12 + "  EAST LINE  \n", "  EAST LINE  ", "blanks around a name stay"},
      {t12 + "WEST", "WEST", "last line without a line end keeps its last byte"},
      {n12 + "   \n", "12", "a node card's blank name: the node number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(parse(c.text), "");
    // Branch names are kept in NAME and node names in the LOAD record, so the lookup falls back to
    // LOAD when no branch was read.
    const std::string& name = r.model.NAME.empty() ? r.model.LOAD.at(0).name : r.model.NAME[0];
    EXPECT_EQ(name, c.name);
  }
  // A generator keeps a blank name as it is, in GEN and in its echo line.
  ASSERT_EQ(parse(kG1.substr(0, 60) + "   \n"), "");
  EXPECT_EQ(r.model.GEN.at(0).name, "   ");
  EXPECT_EQ(r.echo(), "G        101     1000.0    1.70000    0.35000    0.25000    \n");
}

TEST_F(CardReaderTest, GatheringStopsAtTheFirstEmptyLine) {
  const std::string text = "TEND\n" + kT7 + "\n" +
                           " \n"                 // a single blank does not end the cards
                           "T1 not a card\n"     // gathered, then passed over
                           "NX not a card\n" +
                           with_columns(kT7, 4, "      8") + "\n" +
                           "\n" +                // the end of the cards
                           with_columns(kT7, 4, "      9") + "\n";
  ASSERT_EQ(parse(text), "");
  ASSERT_EQ(r.model.CC.size(), 2u);
  EXPECT_EQ(r.model.CC[0].number, 7);
  EXPECT_EQ(r.model.CC[1].number, 8);

  // An empty first line ends the gathering before any card, so nothing is stored.
  ASSERT_EQ(parse("\n" + kT7 + "\n"), "");
  EXPECT_TRUE(r.model.CC.empty());
}

TEST_F(CardReaderTest, LoadPrintsItsMessagesAndLeavesNoDefaultNodeRecords) {
  const std::string path = r.data_file("TEND\n" + kT7 + "\n" + kG1 + "\n");
  // A swing node and a stale LOAD record are set first to show that the load clears both.
  r.model.SWNODE = 101;
  r.model.LOAD.push_back(NodeRecord{5, 1.0, 0.0, "OLD"});
  // Loading the same file twice must give the same model and echo, so each load replaces what the
  // one before it left.
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    r.fake.console.out.clear();
    read_card_data(r.s, path);
    EXPECT_EQ(r.fake.console.out, "\n" + path +
                                      " を読込み中です。しばらくお待ち下さい\n"
                                      "データ読込み完了\n"
                                      "\nデータ変換を行っていいます。しばらくお待ち下さい\n");
    EXPECT_EQ(r.model.SWNODE, 0);
    EXPECT_EQ(r.model.xfname, path);
    EXPECT_EQ(r.model.GEN.size(), 1u);
    EXPECT_TRUE(r.model.LOAD.empty());
    // NN lists the two end nodes of the branch card, 101 and 102; the generator at 101 adds no
    // third node.
    EXPECT_EQ(r.model.NN, (std::vector<std::int32_t>{101, 102}));
    EXPECT_EQ(r.echo(),
              "B          7        101        102  1    0.02000    0.20000 LINE-7\n"
              "G        101     1000.0    1.70000    0.35000    0.25000 G-NORTH\n");
  }
}

}  // namespace
}  // namespace orv::test
