// The record-format reader: tokens, records, column checks and fields that do not
// fit, the refused record named by its line, default node records.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string_view>

#include "front/reader_frame.h"
#include "front/record_reader.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "support/fake_platform.h"
#include "support/tool_run.h"

namespace orv {
namespace {

using test::FakeSession;

TEST(RecordTokens, SeparatorsAndTheLineEnd) {
  struct Case {
    const char* line;
    std::vector<std::string> tokens;
    const char* why;
  } cases[] = {
      {"B 12 1 2\n", {"B", "12", "1", "2"}, "blanks separate"},
      {"B 12,,1 2\n", {"B", "12", "1", "2"}, "a run of commas separates like one"},
      {"  ,B,1\n", {"B", "1"}, "leading separators are skipped"},
      {"N 1 0 0 WEST \n", {"N", "1", "0", "0", "WEST", ""}, "a line end after a separator is an empty token"},
      {"\n", {""}, "a lone line end is an empty token"},
      {"   \n", {""}, "a line of blanks holds only the empty token"},
      {"N 1 0 0 WEST", {"N", "1", "0", "0", "WEST"}, "without a line end the last token keeps its last byte"},
      {"B\t1 2\n", {"B\t1", "2"}, "a tab is a token byte"},
      {"a b c d e f g h i j\n", {"a", "b", "c", "d", "e", "f", "g", "h"}, "at most eight tokens"},
      {"   ", {}, "separators only and no line end: no token"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto tokens = record_tokens(c.line);
    EXPECT_EQ(std::vector<std::string>(tokens.begin(), tokens.end()), c.tokens);
  }
}

// Reads `text` as a record-format file; the echo file goes to `dir`.
struct RecordFixture {
  explicit RecordFixture(const std::string& text) : lines(TextLines::from_text(text)) {
    OutputFile echo(dir.file("data_chk.out"));
    parse_token_records(f.s, lines, echo, BB);
    echo.close();
  }
  test::TempDir dir;
  FakeSession f;
  TextLines lines;
  std::vector<Complex> BB;
  std::string echo() const { return dir.read("data_chk.out"); }
};

TEST(RecordReader, RecordsIntoTablesAndEchoLines) {
  //                           circuits 2 halves R and X; 0 keeps them
  RecordFixture r(
      "* a heading\n"
      "B 3 10 20 2 0.02 0.2 LINE3\n"
      "B,4,20,007,0,0.5,1.5,SPARE\n"
      "B 0 1 2 1 0.1 0.1 SKIPPED\n"
      "b 5 1 2 1 0.1 0.1 LOWER\n"
      "G 10 500 1.5 0.3 0.2 GEN1 extra\n"
      "N 20 0.5 0.25 EAST WING\n"
      "N 0 1 1 ZERO\n");
  const NetworkModel& m = r.f.s.model;
  ASSERT_EQ(m.CC.size(), 2u);
  EXPECT_EQ(m.CC[1].receiving, 7) << "007 is node 7";
  EXPECT_EQ(m.LL, (std::vector<double>{2, 0}));
  EXPECT_EQ(m.NAME, (std::vector<std::string>{"LINE3", "SPARE"}));
  EXPECT_EQ(r.BB[0], Complex(0.01, 0.1));
  EXPECT_EQ(r.BB[1], Complex(0.5, 1.5));
  ASSERT_EQ(m.GEN.size(), 1u);
  EXPECT_EQ(m.GEN[0].name, "GEN1");
  ASSERT_EQ(m.LOAD.size(), 1u) << "a node record of node 0 is passed over";
  EXPECT_EQ(m.LOAD[0].name, "EAST") << "a two-word name keeps its first word";
  const std::string expected =
      "B          3         10         20  2    0.01000    0.10000 LINE3\n"
      "B          4         20          7  0    0.50000    1.50000 SPARE\n"
      "G         10      500.0    1.50000    0.30000    0.20000 GEN1\n"
      "N         20    0.50000    0.25000 EAST\n";
  EXPECT_EQ(r.echo(), expected);
  EXPECT_EQ(r.f.console.out, expected) << "the record reader echoes on the console too";
}

TEST(RecordReader, DefaultNodeRecordsForGeneratorsWhenNoneStored) {
  RecordFixture r(
      "B 1 10 20 1 0 0.1 L\n"
      "G 10 500 1.5 0.3 0.2 GA\n"
      "G 20 300 1.5 0.3 0.2 GB\n"
      "N 0 1 1 NONE\n");
  ASSERT_EQ(r.f.s.model.LOAD.size(), 2u);
  EXPECT_EQ(r.echo(),
            "B          1         10         20  1    0.00000    0.10000 L\n"
            "G         10      500.0    1.50000    0.30000    0.20000 GA\n"
            "G         20      300.0    1.50000    0.30000    0.20000 GB\n"
            "N         10    1.00000    0.00000 GA\n"
            "N         20    1.00000    0.00000 GB\n");
}

// What a record gives, in a word: its kind, "none" or "refused" and the kind.
std::string outcome(const TokenRecord& record) {
  if (std::holds_alternative<BranchRecord>(record)) return "branch";
  if (std::holds_alternative<Generator>(record)) return "generator";
  if (std::holds_alternative<NodeRecord>(record)) return "node";
  if (const RefusedRecord* refused = std::get_if<RefusedRecord>(&record)) return std::string("refused ") + refused->kind;
  return "none";
}

TEST(ParseTokenRecord, ColumnChecksPassingOverAndFieldsThatDoNotFit) {
  struct Case {
    const char* line;
    const char* outcome;
    const char* why;
  } cases[] = {
      {"B 1 10 20 1 0 0.1\n", "refused B", "a branch record without its name"},
      {"B 1 10 20 1 0 0.1 \n", "branch", "a blank before the line end gives an empty name"},
      {"B 0 1 2 1 0 0.1\n", "refused B", "the column check comes before the branch number test"},
      {"G 10 500 1.5 0.3 0.2\n", "refused G", "a generator record of six tokens"},
      {"N 1 0.5 0.2\n", "refused N", "a node record of four tokens"},
      {"N 1 0.5 0.2 A B C\n", "refused N", "a node name of three words"},
      {"BR 1 2\n", "none", "a longer record kind is passed over"},
      {"B 1 10 20 -1 0 0.1 L\n", "refused B", "a negative circuit count"},
      {"B 1 10 20 0 0 0.1 L\n", "branch", "0 circuits: out of service, accepted"},
      {"B 99999999999 10 20 1 0 0.1 L\n", "refused B", "a branch number beyond 32 bits"},
      {"B 1 10 -2147483649 1 0 0.1 L\n", "refused B", "a node number below the 32-bit range"},
      {"B 1 2147483647 -2147483648 1 0 0.1 L\n", "branch", "the 32-bit bounds themselves"},
      {"B 1 10 20 1 1e999 0.1 L\n", "refused B", "a resistance that is not finite"},
      {"B 1 10 20 1 0 -1e999 L\n", "refused B", "a reactance that is not finite"},
      {"B 1 10 20 1 1e308 0.1 L\n", "branch", "a large finite resistance"},
      {"B 0 10 20 -1 1e999 0.1 L\n", "none", "number 0: nothing else is read"},
      {"G 99999999999 500 1.5 0.3 0.2 GEN\n", "refused G", "a generator node beyond 32 bits"},
      {"G 10 1e999 1.5 0.3 0.2 GEN\n", "refused G", "a rating that is not finite"},
      {"G 10 500 1.5 0.3 1e999 GEN\n", "refused G", "an Xd'' that is not finite"},
      {"G 10 500 1.5 0.3 0.2 GEN 1e999\n", "generator", "the eighth token is not read"},
      {"N 2147483648 0 0 X\n", "refused N", "a node number beyond 32 bits"},
      {"N 10 0 1e999 X\n", "refused N", "a load that is not finite"},
      {"N 10 0 0 X 1e999\n", "node", "the sixth token is not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(outcome(parse_token_record(c.line)), c.outcome);
  }
}

TEST(ParseTokenRecord, BranchValuesDividedByTheCircuits) {
  const TokenRecord record = parse_token_record("B,3,10,20,2,0.02,0.2,LINE3\n");
  ASSERT_TRUE(std::holds_alternative<BranchRecord>(record));
  const BranchRecord& b = std::get<BranchRecord>(record);
  EXPECT_EQ(b.branch.number, 3);
  EXPECT_EQ(b.branch.sending, 10);
  EXPECT_EQ(b.branch.receiving, 20);
  EXPECT_EQ(b.circuits, 2.0);
  EXPECT_EQ(b.impedance, Complex(0.01, 0.1));
  EXPECT_EQ(b.name, "LINE3");
}

// The tokens of `line` by the rules, byte by byte: runs of bytes other than blank,
// comma and line end, at most eight; a line end after a separator, or alone, is an
// empty token, and nothing after a line end is read.
std::vector<std::string_view> tokens_by_the_rules(std::string_view line) {
  std::vector<std::string_view> tokens;
  size_t start = std::string_view::npos;
  for (size_t i = 0; i <= line.size() && tokens.size() < 8; ++i) {
    const char c = i < line.size() ? line[i] : ' ';
    const bool stop = c == ' ' || c == ',' || c == '\n';
    if (!stop && start == std::string_view::npos) start = i;
    if (stop && start != std::string_view::npos) {
      tokens.push_back(line.substr(start, i - start));
      start = std::string_view::npos;
    } else if (c == '\n' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == ',')) {
      tokens.push_back(line.substr(i, 0));
    }
    if (c == '\n') break;
  }
  return tokens;
}

std::string exact(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// What a record gives, in full: its kind and every field, reals to the bit.
std::string described(const TokenRecord& record) {
  if (const BranchRecord* b = std::get_if<BranchRecord>(&record)) {
    return "branch " + std::to_string(b->branch.number) + " " + std::to_string(b->branch.sending) + " " +
           std::to_string(b->branch.receiving) + " " + exact(b->circuits) + " " + exact(b->impedance.real()) + " " +
           exact(b->impedance.imag()) + " [" + b->name + "]";
  }
  if (const Generator* g = std::get_if<Generator>(&record)) {
    return "generator " + std::to_string(g->node) + " " + exact(g->rating) + " " + exact(g->xd) + " " +
           exact(g->xd_transient) + " " + exact(g->xd_subtransient) + " [" + g->name + "]";
  }
  if (const NodeRecord* n = std::get_if<NodeRecord>(&record)) {
    return "node " + std::to_string(n->node) + " " + exact(n->generation) + " " + exact(n->load) + " [" + n->name + "]";
  }
  return outcome(record);
}

// The record of `line` decided by the rules from its tokens alone, each number
// read from its own token by the checked conversions.
std::string described_by_the_rules(std::string_view line) {
  const std::vector<std::string_view> t = tokens_by_the_rules(line);
  if (t.empty()) return "failure";
  bool fit = true;
  auto integer = [&](size_t i) {
    const std::optional<std::int32_t> v = checked_leading_integer(t[i]);
    fit = fit && v.has_value();
    return v.value_or(0);
  };
  auto real = [&](size_t i) {
    const std::optional<double> v = checked_leading_real(t[i]);
    fit = fit && v.has_value();
    return v.value_or(0.0);
  };
  const std::string kind(t[0]);
  if (kind == "B") {
    if (t.size() != 8) return "refused B";
    const std::int32_t number = integer(1);
    if (fit && number == 0) return "none";
    const Branch branch{number, integer(2), integer(3)};
    const std::int32_t circuits = integer(4);
    double R = real(5), X = real(6);
    if (!fit || circuits < 0) return "refused B";
    if (circuits != 0) R /= circuits, X /= circuits;
    return described(BranchRecord{branch, double(circuits), Complex(R, X), std::string(t[7])});
  }
  if (kind == "G" || kind == "N") {
    const bool generator = kind == "G";
    if (generator ? t.size() < 7 : t.size() != 5 && t.size() != 6) return "refused " + kind;
    const std::int32_t node = integer(1);
    if (fit && node == 0) return "none";
    if (generator) {
      const Generator g{node, real(2), real(3), real(4), real(5), std::string(t[6])};
      return fit ? described(g) : "refused G";
    }
    const NodeRecord n{node, real(2), real(3), std::string(t[4])};
    return fit ? described(n) : "refused N";
  }
  return "none";
}

// Shows that the numbers of a record, read in place in the pass that finds their
// tokens' ends, are the numbers of their tokens read alone, and that the record
// is decided as from its tokens: random records of numbers of every form (signs,
// points, exponents, values beyond 32 bits or beyond a double, bytes after the
// digits), tokens that start with a tab, runs of separators, too few or too many
// tokens, with a line end or without.
TEST(ParseTokenRecord, NumbersReadInPlaceAsFromTheirTokens) {
  std::mt19937 random(20091003);
  auto pick = [&random](std::initializer_list<const char*> texts) { return texts.begin()[random() % texts.size()]; };
  for (int k = 0; k < 20000; ++k) {
    std::string line;
    if (random() % 4 == 0) line += pick({" ", ",", " ,"});
    line += pick({"B", "B", "G", "N", "N", "b", "BG", "\t"});
    const unsigned tokens = 2 + random() % 8;
    for (unsigned i = 1; i < tokens; ++i) {
      line += pick({" ", " ", ",", "  ", " ,, "});
      if (random() % 10 == 0) line += pick({"\t", "\v"});
      std::string token;
      switch (random() % 6) {
        case 0:
        case 1:
          token = std::to_string(static_cast<int>(random() % 30000) - 3000);
          break;
        case 2:
          token = pick({"0", "2147483647", "2147483648", "-2147483649", "99999999999", "+7", "-", "007"});
          break;
        case 3:
          token = pick({"0.0616", "-0.25", "1e999", "-1e999", "1E-3", ".5", "2.", "1e", "3.e5", "0e999"});
          break;
        case 4:
          token = std::to_string(random() % 1000) + "." + std::to_string(random() % 100000);
          break;
        default:
          token = pick({"L1", "BUS7", "\x83\x41\x83\x43", "12abc", "1.5x2", "e5", "+-3", "0x10"});
      }
      line += token;
    }
    if (random() % 3 == 0) line += pick({" ", ","});
    if (random() % 4) line += "\n";
    SCOPED_TRACE(line);
    std::string actual;
    try {
      actual = described(parse_token_record(line));
    } catch (const RuntimeFailure& failure) {
      actual = "failure";
    }
    ASSERT_EQ(actual, described_by_the_rules(line));
  }
}

// Shows that a refused record ends the load with status 2 after its kind's
// message and the line that names it, by its number in the file; the records
// before it are echoed.
TEST(RecordReader, RefusedRecordIsNamedByItsLine) {
  test::TempDir dir;
  FakeSession f;
  TextLines lines = TextLines::from_text("B 1 10 20 1 0 0.1 L1\n* a comment\nN 10 1e999 0 NORTH\nN 20 0 0 X\n");
  OutputFile echo(dir.file("data_chk.out"));
  std::vector<Complex> BB;
  EXPECT_EQ(test::exit_status_of([&] { parse_token_records(f.s, lines, echo, BB); }), 2);
  echo.close();
  const std::string first = "B          1         10         20  1    0.00000    0.10000 L1\n";
  EXPECT_EQ(f.console.out, first +
                               "\nデータ列が７列ありません。データを確認して下さい。\n１列目：Ｎ（大文字）\n"
                               "２列目：ノード番号\n３列目：発電機発生(pu)\n４列目：負荷(pu)\n５列目：ノード名称\n"
                               "line 3: N 10 1e999 0 NORTH\n");
  EXPECT_EQ(dir.read("data_chk.out"), first);
}

// Shows that an echo of several hundred kilobytes, whose lines the writer keeps
// for the file in pieces, reaches the file whole and in order, also when a
// refused record ends the load after it.
TEST(RecordReader, LongEchoReachesTheFileWholeBeforeARefusal) {
  test::TempDir dir;
  FakeSession f;
  std::string text;
  for (int i = 1; i <= 4000; ++i) text += "B " + std::to_string(i) + " 1 2 1 0.01 0.1 LINE" + std::to_string(i) + "\n";
  TextLines lines = TextLines::from_text(text + "N 5 0 1e999 X\n");
  OutputFile echo(dir.file("data_chk.out"));
  std::vector<Complex> BB;
  EXPECT_EQ(test::exit_status_of([&] { parse_token_records(f.s, lines, echo, BB); }), 2);
  echo.close();
  const std::string file = dir.read("data_chk.out");
  EXPECT_GT(file.size(), 200'000u);
  EXPECT_EQ(file, f.console.out.substr(0, f.console.out.find("\nデータ列")));
  EXPECT_EQ(file.substr(file.size() - 69), "B       4000          1          2  1    0.01000    0.10000 LINE4000\n");
}

// Shows that records of the three kinds interleaved, enough of them to be read
// in more than one batch and echoed in blocks side by side, are echoed in file
// order on the console and in the file, each line as printf gives it alone; and
// that a load that stops after them, at a refused record with more records
// after it or at a failure on the last line, stops there with their echo whole.
TEST(RecordReader, InterleavedRecordsReadAndEchoedSideBySide) {
  std::string text;
  std::string expected;
  char line[160];
  long lines = 0;
  for (int i = 1; i <= 12000; ++i) {
    const double R = (i % 97) * 0.00125, X = (i % 89) * 0.0375 + 0.001;
    text += "B " + std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(i + 1) + " 1 " +
            std::to_string(R) + " " + std::to_string(X) + " L" + std::to_string(i) + "\n";
    std::snprintf(line, sizeof line, "B %10d %10d %10d %2d %10.5f %10.5f L%d\n", i, i, i + 1, 1,
                  std::stod(std::to_string(R)), std::stod(std::to_string(X)), i);
    expected += line;
    ++lines;
    if (i % 3 == 0) {
      text += "G " + std::to_string(i) + " 100 1.5 0.25 0.125 G" + std::to_string(i) + "\n";
      std::snprintf(line, sizeof line, "G %10d %10.1f %10.5f %10.5f %10.5f G%d\n", i, 100.0, 1.5, 0.25, 0.125, i);
      expected += line;
      ++lines;
    }
    if (i % 2 == 0) {
      text += "N " + std::to_string(i) + " 0.5 0.75 N" + std::to_string(i) + "\n";
      std::snprintf(line, sizeof line, "N %10d %10.5f %10.5f N%d\n", i, 0.5, 0.75, i);
      expected += line;
      ++lines;
    }
  }
  const std::string refusal = "\nデータ列が７列ありません。データを確認して下さい。\n１列目：Ｇ（大文字）\n";
  struct Case {
    std::string ending;
    int status;  // 0: a failure of the facility
    std::string after_echo;
    const char* why;
  } cases[] = {
      {"", -1, "", "every record read"},
      {"G 5 1e999 0 0 0 X\nN 7 0 0 AFTER\n", 2, refusal, "a refused record, more after it"},
      {" , ", 0, "", "a line of separators alone at the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    test::TempDir dir;
    FakeSession f("", process_workers());
    TextLines reader = TextLines::from_text(text + c.ending);
    OutputFile echo(dir.file("data_chk.out"));
    std::vector<Complex> BB;
    if (c.status < 0) {
      parse_token_records(f.s, reader, echo, BB);
      EXPECT_EQ(f.s.model.CC.size(), 12000u);
      EXPECT_EQ(f.s.model.LOAD.size(), 6000u);
    } else if (c.status > 0) {
      EXPECT_EQ(test::exit_status_of([&] { parse_token_records(f.s, reader, echo, BB); }), c.status);
      EXPECT_EQ(f.s.model.LOAD.size(), 6000u) << "no record after the refused one";
    } else {
      const std::string report = test::failure_report_of([&] { parse_token_records(f.s, reader, echo, BB); });
      EXPECT_NE(report.find("line " + std::to_string(lines + 1) + ":  , \n"), std::string::npos) << report;
    }
    echo.close();
    EXPECT_TRUE(dir.read("data_chk.out") == expected) << "the echo file differs";
    EXPECT_TRUE(f.console.out.substr(0, expected.size()) == expected) << "the console's echo differs";
    EXPECT_EQ(f.console.out.substr(expected.size(), c.after_echo.size()), c.after_echo);
  }
}

TEST(RecordReader, LastLineOfSeparatorsHasNoRecordKind) {
  try {
    RecordFixture r("B 1 10 20 1 0 0.1 L\n , ");
    FAIL() << "the load went on";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.message(), msg::kIndexOutOfRange);
    const std::string report = failure.report();
    EXPECT_EQ(report.substr(report.find("line")), "line 2:  , \n") << report;
  }
}

TEST(RecordReader, LongLineIsReadInPieces) {
  // 1023 bytes make the first piece; the rest of the line is a record of its own.
  const std::string filler = "* " + std::string(1021, 'x');
  RecordFixture r(filler + "N 5 0 0.1 TAIL\n");
  ASSERT_EQ(r.f.s.model.LOAD.size(), 1u);
  EXPECT_EQ(r.f.s.model.LOAD[0].name, "TAIL");
}

TEST(TextLines, CarriageReturnsDroppedAndByte26EndsTheFile) {
  TextLines lines = TextLines::from_text("a\r\nb\x1a" "c\n");
  std::string line;
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "a\n");
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "b");
  EXPECT_FALSE(lines.next(line));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Malformed files end in a message and a status, or in the facility's failure,
// never in a crash: random records of record-like bytes, read under the sanitizers.
TEST(RecordReader, RandomRecordsEndCleanly) {
  const std::string alphabet = "BGNb ,,  0123456789.-eE\tx\r\x1a\xff\x81";
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int file = 0; file < 300; ++file) {
    std::string text;
    const unsigned lines = next() % 6;
    for (unsigned l = 0; l < lines; ++l) {
      text += "BGN"[next() % 3];
      const unsigned length = next() % 40;
      for (unsigned i = 0; i < length; ++i) text += alphabet[next() % alphabet.size()];
      if (next() % 5) text += '\n';
    }
    SCOPED_TRACE(text);
    try {
      RecordFixture r(text);
      EXPECT_EQ(r.f.s.model.CC.size(), r.BB.size());
      EXPECT_EQ(r.f.s.model.CC.size(), r.f.s.model.NAME.size());
    } catch (const ProcessExit& end) {
      EXPECT_EQ(end.status, 2);
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.message(), msg::kIndexOutOfRange);
    }
  }
}

}  // namespace
}  // namespace orv
