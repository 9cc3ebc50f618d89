// Load-flow deck: a reading pass finds the marker lines at their fixed columns
// and gathers the branch section, then a parsing pass reads its branch lines.
// Branch fields end at the line end; only the swing-node line must be long
// enough for its number's columns.
#include "front/deck_reader.h"

#include <algorithm>
#include <string_view>

#include "front/fixed_columns.h"
#include "front/model_build.h"
#include "front/reader_frame.h"
#include "runtime/text.h"

namespace orv {

namespace {

// Marker lines; a line of 20 bytes or fewer is never one.
constexpr size_t kShortLine = 20;
constexpr Columns kSwingMarker{44, 65};       // "KSW ( SWING NODE NO. )"
constexpr Columns kSwingNode{82, 88};         // integer; the line must reach column 88
constexpr Columns kStartMarker{1, 19};        // "1   SYSTEM (BRANCH)"
constexpr Columns kTapControlMarker{9, 19};   // "TAP-CONTROL"
constexpr Columns kConditionMarker{6, 24};    // "LOAD FLOW CONDITION"

// Branch lines.
constexpr Columns kBranchNumber{8, 15};    // integer; 0 passes the line over
constexpr Columns kSendingNode{18, 25};    // integer
constexpr Columns kReceivingNode{28, 35};  // integer
constexpr Columns kCircuits{39, 39};       // a blank gives 1, else the integer of the column
constexpr Columns kResistance{43, 51};     // real, per unit
constexpr Columns kReactance{55, 63};      // real, per unit
constexpr long kName = 102;                // to the line end; no default

// True when the line reaches the last of columns `c` and they hold `text`.
bool holds(std::string_view line, Columns c, std::string_view text) {
  return line.size() >= static_cast<size_t>(c.last) &&
         line.substr(static_cast<size_t>(c.first - 1), static_cast<size_t>(c.last - c.first + 1)) == text;
}

// Columns `c` of a branch line, cut at its end (the line end byte counts as a
// column, and as white space to the number conversions).
std::string_view clamped_field(std::string_view line, Columns c) {
  const size_t first = static_cast<size_t>(c.first - 1);
  if (first >= line.size()) return {};
  const size_t last = std::min(static_cast<size_t>(c.last), line.size());
  return line.substr(first, last - first);
}

std::int32_t integer_field_cut_at_end(std::string_view line, Columns c) {
  return leading_integer(clamped_field(line, c));
}
double real_field_cut_at_end(std::string_view line, Columns c) { return leading_real(clamped_field(line, c)); }
// No integer field holds more than eight columns, so none can lie beyond 32 bits,
// and the one column of the circuits cannot hold a negative count.

// A blank column gives 1; a digit its value; any other byte, the line end or a
// missing column 0.
double circuits_field(std::string_view line) {
  const std::string_view column = clamped_field(line, kCircuits);
  return column == " " ? 1.0 : leading_integer(column);
}

std::string name_field(std::string_view line) {
  const std::string_view text = without_line_end(line);
  return text.size() < static_cast<size_t>(kName) ? std::string() : std::string(text.substr(kName - 1));
}

}  // namespace

std::vector<NumberedLine> read_deck_section(Session& s, TextLines& lines) {
  std::vector<NumberedLine> gathered;
  bool in_section = false;
  std::string_view str;
  while (lines.next(str)) {
    if (str.size() <= kShortLine) continue;
    if (holds(str, kSwingMarker, "KSW ( SWING NODE NO. )")) {
      s.model.SWNODE = naming_failures(lines.line_number(), str, [&str] {
        return leading_integer(byte_range(str, kSwingNode.first, kSwingNode.last, "str"));
      });
    }
    if (holds(str, kStartMarker, "1   SYSTEM (BRANCH)")) {
      s.out("START FLAG\n");
      in_section = true;
    }
    if (holds(str, kTapControlMarker, "TAP-CONTROL") || holds(str, kConditionMarker, "LOAD FLOW CONDITION")) {
      s.out("END FLAG\n");
      break;
    }
    if (in_section) gathered.push_back(NumberedLine{lines.line_number(), std::string(str)});
  }
  return gathered;
}

void parse_deck_lines(Session& s, const std::vector<NumberedLine>& gathered, OutputFile& echo_file,
                      std::vector<Complex>& BB) {
  clear_input_tables(s.model, BB);
  EchoWriter echo(echo_file);
  // The first gathered line is the start line, never a branch line.
  for (size_t i = 1; i < gathered.size(); ++i) {
    const std::string_view line = gathered[i].text;
    const std::int32_t number = integer_field_cut_at_end(line, kBranchNumber);
    if (number == 0) continue;  // headings, a repeated start line, other text
    const Branch branch{number, integer_field_cut_at_end(line, kSendingNode),
                        integer_field_cut_at_end(line, kReceivingNode)};
    const double circuits = circuits_field(line);
    double R = real_field_cut_at_end(line, kResistance);
    double X = real_field_cut_at_end(line, kReactance);
    std::string TNAME = name_field(line);
    require_finite(s, R, kResistance, "送電線抵抗（ＰＵ値）", gathered[i]);
    require_finite(s, X, kReactance, "送電線リアクタンス（ＰＵ値）", gathered[i]);
    // A branch with 0 circuits is out of service; its values stay as read.
    if (circuits != 0.0) {
      R /= circuits;
      X /= circuits;
    }
    echo.branch_fields(branch, circuits, Complex(R, X), TNAME);
    append_branch(s.model, BB, branch, circuits, Complex(R, X), std::move(TNAME));
  }
}

void read_branch_deck(Session& s, const std::string& FNAME) {
  announce_reading(s, FNAME);
  std::vector<NumberedLine> gathered;
  {
    TextLines file = TextLines::open(s.model.xfname);
    gathered = read_deck_section(s, file);
  }
  s.out("データ読込み完了\n");
  std::vector<Complex> BB;
  {
    OutputFile echo = open_echo_file(s);
    parse_deck_lines(s, gathered, echo, BB);
    close_echo_file(s, echo);
  }
  s.out("SWNODE=%d\n", {s.model.SWNODE});
  build_network_model(s, BB);
}

}  // namespace orv
