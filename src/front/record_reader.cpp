// Record format: "B no from to circuits R X name", "G node MVA Xd Xd' Xd'' name",
// "N node PG PL name", separated by blanks or commas.
#include "front/record_reader.h"

#include <initializer_list>
#include <optional>

#include "front/model_build.h"
#include "front/reader_frame.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace orv {

namespace {

bool is_separator(char c) { return c == ' ' || c == ','; }

std::string joined(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += line;
  return text;
}

// Each kind's column-check message, also given for a field that does not fit.
std::string column_check_message(char kind) {
  if (kind == 'B') {
    return joined({"\nデータ列が８列ありません。データを確認して下さい。\n", "１列目：Ｂ（大文字）\n",
                   "２列目：ブランチ番号\n", "３列目：送電端ノード番号\n", "４列目：受電端ノード番号\n",
                   "５列目：送電線回線数\n", "６列目：送電線抵抗（ＰＵ値）\n",
                   "７列目：送電線リアクタンス（ＰＵ値）\n", "８列目：送電線名称\n"});
  }
  if (kind == 'G') {
    return joined({"\nデータ列が７列ありません。データを確認して下さい。\n", "１列目：Ｇ（大文字）\n",
                   "２列目：ＧＭＶＡ\n", "３列目：ノード番号\n", "４列目：xd(GMVAベース,pu)\n",
                   "５列目：xd'(GMVAベース,pu)\n", "６列目：xd'(GMVAベース,pu)\n", "７列目：発電機名称\n"});
  }
  return joined({"\nデータ列が７列ありません。データを確認して下さい。\n", "１列目：Ｎ（大文字）\n",
                 "２列目：ノード番号\n", "３列目：発電機発生(pu)\n", "４列目：負荷(pu)\n", "５列目：ノード名称\n"});
}

// The number columns of one record, read by their leading part; the first that
// does not fit (an integer beyond 32 bits, a real that is not finite) marks the
// record, which is then refused.
class NumberColumns {
 public:
  explicit NumberColumns(const RecordTokens& tokens) : tokens_(tokens) {}
  /// Token i (1-based) as an integer.
  std::int32_t integer(size_t i) { return take(checked_leading_integer(tokens_[i - 1])); }
  /// Token i (1-based) as a real.
  double real(size_t i) { return take(checked_leading_real(tokens_[i - 1])); }
  bool fit() const { return fit_; }

 private:
  template <class T>
  T take(std::optional<T> value) {
    fit_ = fit_ && value.has_value();
    return value.value_or(T{});
  }
  const RecordTokens& tokens_;
  bool fit_ = true;
};

TokenRecord branch_record(const RecordTokens& tokens) {
  NumberColumns column(tokens);
  BranchRecord b;
  b.branch.number = column.integer(2);
  if (column.fit() && b.branch.number == 0) return std::monostate{};
  b.branch.sending = column.integer(3);
  b.branch.receiving = column.integer(4);
  const std::int32_t circuits = column.integer(5);
  double R = column.real(6);
  double X = column.real(7);
  // A negative count would make the branch a negative impedance.
  if (!column.fit() || circuits < 0) return RefusedRecord{'B'};
  b.circuits = circuits;
  if (circuits != 0) {
    R /= circuits;
    X /= circuits;
  }
  b.impedance = Complex(R, X);
  b.name = std::string(tokens[7]);
  return b;
}

TokenRecord generator_record(const RecordTokens& tokens) {
  NumberColumns column(tokens);
  Generator g;
  g.node = column.integer(2);
  if (column.fit() && g.node == 0) return std::monostate{};
  g.rating = column.real(3);
  g.xd = column.real(4);
  g.xd_transient = column.real(5);
  g.xd_subtransient = column.real(6);
  if (!column.fit()) return RefusedRecord{'G'};
  g.name = std::string(tokens[6]);
  return g;
}

TokenRecord node_record(const RecordTokens& tokens) {
  NumberColumns column(tokens);
  NodeRecord n;
  n.node = column.integer(2);
  if (column.fit() && n.node == 0) return std::monostate{};
  n.generation = column.real(3);
  n.load = column.real(4);
  if (!column.fit()) return RefusedRecord{'N'};
  n.name = std::string(tokens[4]);
  return n;
}

void echo(Session& s, OutputFile& echo_file, const std::string& line) {
  s.out(line);
  echo_file.write(line);
}

}  // namespace

RecordTokens record_tokens(std::string_view line) {
  RecordTokens tokens;
  const char* const first = line.data();
  const char* const last = first + line.size();
  const char* p = first;
  while (p != last && tokens.size() < RecordTokens::kMost) {
    const char c = *p;
    if (is_separator(c)) {
      ++p;
    } else if (c == '\n') {
      if (p == first || is_separator(p[-1])) tokens.push_back(std::string_view(p, 0));
      break;
    } else {
      const char* const start = p;
      while (p != last && !is_separator(*p) && *p != '\n') ++p;
      tokens.push_back(std::string_view(start, static_cast<size_t>(p - start)));
    }
  }
  return tokens;
}

TokenRecord parse_token_record(std::string_view str) {
  const RecordTokens tokens = record_tokens(str);
  if (tokens.empty()) {
    runtime_failure(msg::kIndexOutOfRange, "element 1 of the tokens of str", {{"str", 1, long(str.size())}});
  }
  const std::string_view FLAG = tokens[0];
  const size_t count = tokens.size();
  if (FLAG == "B") return count == 8 ? branch_record(tokens) : RefusedRecord{'B'};
  if (FLAG == "G") return count >= 7 ? generator_record(tokens) : RefusedRecord{'G'};
  if (FLAG == "N") return count == 5 || count == 6 ? node_record(tokens) : RefusedRecord{'N'};
  return std::monostate{};  // another kind, a lower-case letter, a longer word
}

void parse_token_records(Session& s, TextLines& lines, OutputFile& echo_file, std::vector<Complex>& BB) {
  NetworkModel& m = s.model;
  clear_input_tables(m, BB);
  std::string str;
  while (lines.next(str)) {
    TokenRecord record = naming_failures(lines.line_number(), str, [&str] { return parse_token_record(str); });
    if (BranchRecord* b = std::get_if<BranchRecord>(&record)) {
      append_branch(m, BB, b->branch, b->circuits, b->impedance, b->name);
      echo(s, echo_file, branch_echo_line(b->branch, b->circuits, b->impedance, b->name));
    } else if (Generator* g = std::get_if<Generator>(&record)) {
      m.GEN.push_back(std::move(*g));
      echo(s, echo_file, generator_echo_line(m.GEN.back()));
    } else if (NodeRecord* n = std::get_if<NodeRecord>(&record)) {
      m.LOAD.push_back(std::move(*n));
      echo(s, echo_file, node_echo_line(m.LOAD.back()));
    } else if (const RefusedRecord* refused = std::get_if<RefusedRecord>(&record)) {
      refuse_record(s, column_check_message(refused->kind), lines.line_number(), str);
    }
  }

  // A file without node records: one per generator, generation 1.0 and load 0.0.
  if (m.LOAD.empty()) {
    for (const Generator& g : m.GEN) {
      m.LOAD.push_back(NodeRecord{g.node, 1.0, 0.0, g.name});
      echo(s, echo_file, node_echo_line(m.LOAD.back()));
    }
  }
}

void read_token_data(Session& s, const std::string& FNAME) {
  s.model.SWNODE = 0;
  announce_reading(s, FNAME);
  std::vector<Complex> BB;
  {
    OutputFile echo_file = open_echo_file(s);  // emptied before the data file is opened
    TextLines lines = TextLines::open(s.model.xfname);
    parse_token_records(s, lines, echo_file, BB);
    close_echo_file(s, echo_file);
  }
  build_network_model(s, BB);
}

}  // namespace orv
