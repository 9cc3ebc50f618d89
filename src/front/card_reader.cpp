// Card format: a gathering pass keeps the card lines up to the first empty line,
// then a parsing pass reads them in file order. Every field is cut from the card
// with the facility's sub-string rule, so a card too short for a column at which
// it is read fails there ("Index is out of range" past the last byte, "Not a
// suitable index" for a name that would start beyond the line end), the card's
// line named after the failure. A card whose real field is not finite is refused
// once all its fields are read.
#include "front/card_reader.h"

#include <cstdlib>
#include <string_view>

#include "front/fixed_columns.h"
#include "front/model_build.h"
#include "front/reader_frame.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace orv {

namespace {

// T and X cards.
constexpr Columns kBranchNumber{4, 10};    // integer; 0 passes the card over
constexpr Columns kSendingNode{14, 20};    // integer
constexpr Columns kReceivingNode{24, 30};  // integer
constexpr Columns kCircuits{33, 33};       // a blank gives 1, else the integer of the column
constexpr Columns kFirstValue{36, 45};     // real: R of a T card, X of an X card
constexpr Columns kSecondValue{46, 55};    // real: X of a T card; read but unused on an X card
constexpr long kBranchName = 69;           // to the line end; a blank name becomes the number

// G1 cards.
constexpr Columns kGeneratorNode{4, 10};  // integer; 0 passes the card over
constexpr Columns kTypeCode{18, 20};      // integer; its absolute value picks the GENK row
constexpr Columns kRating{21, 30};        // real, MVA
constexpr long kGeneratorName = 61;       // to the line end; kept as it is, even blank

// G3 cards: the reactances of the generator on the G1 card just before.
constexpr Columns kXd{11, 20};              // real, per unit on the rating
constexpr Columns kXdTransient{21, 30};     // real, per unit on the rating
constexpr Columns kXdSubtransient{31, 40};  // real, per unit on the rating

// N cards.
constexpr Columns kNode{4, 10};         // integer; 0 passes the card over
constexpr Columns kGeneration{21, 30};  // real, per unit
constexpr Columns kLoad{41, 50};        // real, per unit
constexpr long kNodeName = 69;          // to the line end; a blank name becomes the number

// GENK: built-in reactances per unit on the generator's rating. Type code k has
// Xd = GENK(k), Xd' = GENK(k + 10), Xd'' = GENK(k + 20).
constexpr double GENK[30] = {
    1.55, 1.70, 1.00, 1.20, 1.60, 1.70, 1.10, 1.20, 1.90, 1.00,  // Xd
    0.25, 0.35, 0.23, 0.30, 0.30, 0.38, 0.30, 0.35, 0.30, 0.28,  // Xd'
    0.20, 0.25, 0.18, 0.23, 0.24, 0.28, 0.23, 0.26, 0.20, 0.20,  // Xd''
};

// A field must lie within the card: a card too short for it fails here.
std::string_view field_or_fail(std::string_view card, Columns c) { return byte_range(card, c.first, c.last, "card"); }
std::int32_t integer_field_or_fail(std::string_view card, Columns c) { return leading_integer(field_or_fail(card, c)); }
double real_field_or_fail(std::string_view card, Columns c) { return leading_real(field_or_fail(card, c)); }
// No integer field holds more than seven columns, so none can lie beyond 32 bits,
// and the one column of the circuits cannot hold a negative count.

// Circuits: a blank column gives 1; a digit its value; any other byte 0.
double circuits_field(std::string_view card) {
  const std::string_view column = field_or_fail(card, kCircuits);
  return column == " " ? 1.0 : leading_integer(column);
}

// From column `first` to the line end, without it; blanks around and inside stay.
std::string name_field(std::string_view card, long first) {
  return std::string(byte_range(card, first, static_cast<long>(without_line_end(card).size()), "card"));
}

bool is_blank(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

// Every gathered card holds at least two bytes, so its kind is always there.
std::string_view kind(std::string_view card) { return card.substr(0, 2); }

// Xd, Xd', Xd'' of type code `code` from GENK.
void table_reactances(std::int32_t code, Generator& g) {
  const long k = std::labs(code);
  if (k < 1 || k > 10) {
    runtime_failure(msg::kIndexOutOfRange, "GENK look-up of type code " + std::to_string(code), {{"GENK", 1, 30}});
  }
  g.xd = GENK[k - 1];
  g.xd_transient = GENK[k + 9];
  g.xd_subtransient = GENK[k + 19];
}

void read_branch_card(Session& s, const NumberedLine& line, EchoWriter& echo, std::vector<Complex>& BB) {
  const std::string_view card = line.text;
  const std::int32_t number = integer_field_or_fail(card, kBranchNumber);
  if (number == 0) return;
  const Branch branch{number, integer_field_or_fail(card, kSendingNode), integer_field_or_fail(card, kReceivingNode)};
  const double circuits = circuits_field(card);
  double first = real_field_or_fail(card, kFirstValue);
  double second = real_field_or_fail(card, kSecondValue);
  std::string TNAME = name_field(card, kBranchName);
  if (is_blank(TNAME)) TNAME = std::to_string(number);
  const bool t_card = card[0] == 'T';
  require_finite(s, first, kFirstValue, t_card ? "送電線抵抗（ＰＵ値）" : "送電線リアクタンス（ＰＵ値）", line);
  // The second value of an X card is read but has no effect.
  if (t_card) require_finite(s, second, kSecondValue, "送電線リアクタンス（ＰＵ値）", line);
  // A branch with 0 circuits is out of service; its values stay as read.
  if (circuits != 0.0) {
    first /= circuits;
    second /= circuits;
  }
  const Complex impedance = t_card ? Complex(first, second) : Complex(0.0, first);
  echo.branch(branch, circuits, impedance, TNAME);
  append_branch(s.model, BB, branch, circuits, impedance, std::move(TNAME));
}

// The reactances of the G3 card `line` in place of the table's.
void own_reactances(Session& s, const NumberedLine& line, Generator& g) {
  const std::string_view g3 = line.text;
  g.xd = real_field_or_fail(g3, kXd);
  g.xd_transient = real_field_or_fail(g3, kXdTransient);
  g.xd_subtransient = real_field_or_fail(g3, kXdSubtransient);
  require_finite(s, g.xd, kXd, "xd(GMVAベース,pu)", line);
  require_finite(s, g.xd_transient, kXdTransient, "xd'(GMVAベース,pu)", line);
  require_finite(s, g.xd_subtransient, kXdSubtransient, "xd''(GMVAベース,pu)", line);
}

// Card i of `buf` is a G1 card; a G3 card right after it gives its reactances.
// The G3 card is still examined in its own turn, where it is passed over.
void read_generator_card(Session& s, const std::vector<NumberedLine>& buf, size_t i, EchoWriter& echo) {
  const std::string_view card = buf[i].text;
  Generator g;
  g.node = integer_field_or_fail(card, kGeneratorNode);
  const std::int32_t type_code = integer_field_or_fail(card, kTypeCode);
  if (g.node == 0) return;
  g.rating = real_field_or_fail(card, kRating);
  g.name = name_field(card, kGeneratorName);
  table_reactances(type_code, g);  // before the G3 card: it does not spare a bad type code
  require_finite(s, g.rating, kRating, "ＧＭＶＡ", buf[i]);
  if (i + 1 < buf.size() && kind(buf[i + 1].text) == "G3") {
    // A failure there names the G3 card, the one too short.
    naming_failures(buf[i + 1].number, buf[i + 1].text, [&] { own_reactances(s, buf[i + 1], g); });
  }
  echo.generator(g);
  s.model.GEN.push_back(std::move(g));
}

void read_node_card(Session& s, const NumberedLine& line, EchoWriter& echo) {
  const std::string_view card = line.text;
  NodeRecord n;
  n.node = integer_field_or_fail(card, kNode);
  if (n.node == 0) return;
  n.generation = real_field_or_fail(card, kGeneration);
  n.load = real_field_or_fail(card, kLoad);
  n.name = name_field(card, kNodeName);
  if (is_blank(n.name)) n.name = std::to_string(n.node);
  require_finite(s, n.generation, kGeneration, "発電機発生(pu)", line);
  require_finite(s, n.load, kLoad, "負荷(pu)", line);
  echo.node(n);
  s.model.LOAD.push_back(std::move(n));
}

}  // namespace

std::vector<NumberedLine> gather_cards(TextLines& lines) {
  std::vector<NumberedLine> buf;
  std::string_view line;
  // An empty line (its line end alone) ends the cards; what follows is not read.
  while (lines.next(line) && line.size() > 1) {
    const char first = line[0];
    if (first == 'N' || first == 'X' || first == 'T' || kind(line) == "G1" || kind(line) == "G3") {
      buf.push_back(NumberedLine{lines.line_number(), std::string(line)});
    }
  }
  return buf;
}

void parse_card_lines(Session& s, const std::vector<NumberedLine>& buf, OutputFile& echo_file,
                      std::vector<Complex>& BB) {
  clear_input_tables(s.model, BB);
  EchoWriter echo(echo_file);
  for (size_t i = 0; i < buf.size(); ++i) {
    const std::string_view card_kind = kind(buf[i].text);
    naming_failures(buf[i].number, buf[i].text, [&] {
      if (card_kind == "T " || card_kind == "X ") {
        read_branch_card(s, buf[i], echo, BB);
      } else if (card_kind == "G1") {
        read_generator_card(s, buf, i, echo);
      } else if (card_kind == "N ") {
        read_node_card(s, buf[i], echo);
      }
    });
    // Anything else gathered ("TEND", a G3 card in its own turn, "T1...") is passed over.
  }
}

void read_card_data(Session& s, const std::string& FNAME) {
  s.model.SWNODE = 0;
  announce_reading(s, FNAME);
  std::vector<NumberedLine> buf;
  {
    TextLines file = TextLines::open(s.model.xfname);
    buf = gather_cards(file);
  }
  s.out("データ読込み完了\n");
  std::vector<Complex> BB;
  {
    OutputFile echo = open_echo_file(s);
    parse_card_lines(s, buf, echo, BB);
    close_echo_file(s, echo);
  }
  build_network_model(s, BB);
}

}  // namespace orv
