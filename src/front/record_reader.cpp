// Record format: "B no from to circuits R X name", "G node MVA Xd Xd' Xd'' name",
// "N node PG PL name", separated by blanks or commas.
#include "front/record_reader.h"

#include <atomic>
#include <exception>
#include <initializer_list>
#include <optional>

#include "front/model_build.h"
#include "front/reader_frame.h"
#include "runtime/failure.h"
#include "platform/parallel.h"
#include "runtime/text.h"

namespace orv {

namespace {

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

// One line as read, in place: what it gives and its fields, its name a view into
// the line. The readers turn it into a table row (parse_token_records) or into
// a TokenRecord (parse_token_record).
struct LineRecord {
  enum class Kind { kNone, kBranch, kGenerator, kNode, kRefused };
  Kind kind = Kind::kNone;
  char refused = 0;  // the refused record's kind
  Branch branch;
  double circuits = 0.0;
  Complex impedance;
  std::int32_t node = 0;  // of a generator or a node record
  double values[4] = {};  // rating, Xd, Xd', Xd'' of a generator; generation, load of a node
  std::string_view name;
};

// The separators and the line end are the bytes ' ', ',' and '\n', none above
// ','; most bytes of a record, digits, points, letters, are: one comparison
// tells them apart.
bool ends_token(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b <= ',' && (b == ' ' || b == ',' || b == '\n');
}

// The tokens of one line in turn, at most eight; a number column is read in the
// same pass that finds the end of its token. The number readers take only signs,
// digits, points and exponent letters, never a separator or the line end, so a
// number read from its token's first byte onward ends within the token, where it
// would end in the token alone. A token that starts with white space (a tab),
// which the conversions skip and a token does not end at, is cut out first.
// The first number that does not fit (an integer beyond 32 bits, a real that is
// not finite) marks the record, which is then refused.
class TokenScan {
 public:
  explicit TokenScan(std::string_view line) : first_(line.data()), p_(first_), last_(first_ + line.size()) {}

  /// The next token; false, and the scan stays, when the line has no more.
  bool next(std::string_view& token) {
    if (!to_next()) return false;
    token = rest_of_token(p_);
    return true;
  }
  /// The next token as an integer (0 when there is none).
  std::int32_t integer() {
    if (!to_next()) return 0;
    if (is_white_space(*p_)) return take(checked_leading_integer(rest_of_token(p_)));
    const NumberAt<std::int32_t> number = integer_at(p_, last_);
    rest_of_token(number.end);
    fit_ = fit_ && number.fits;
    return number.value;
  }
  /// The next token as a real (0 when there is none).
  double real() {
    if (!to_next()) return 0.0;
    if (is_white_space(*p_)) return take(checked_leading_real(rest_of_token(p_)));
    const NumberAt<double> number = real_at(p_, last_);
    rest_of_token(number.end);
    fit_ = fit_ && number.fits;
    return number.value;
  }
  /// Tokens found so far, at most eight.
  size_t count() const { return count_; }
  /// Every number read so far fits.
  bool fit() const { return fit_; }

 private:
  static bool is_separator(char c) { return c == ' ' || c == ','; }

  // Past the separators to the next token, counted; false when the eight are
  // found or the line has no more. A line end right after a separator, or alone,
  // is an empty token, the last.
  bool to_next() {
    if (count_ == RecordTokens::kMost || ended_) return false;
    const char* p = p_;
    while (p != last_ && is_separator(*p)) ++p;
    p_ = p;
    if (p == last_) return false;
    if (*p == '\n') {
      ended_ = true;
      if (p != first_ && !is_separator(p[-1])) return false;
    }
    ++count_;
    return true;
  }
  // The token that starts at the scan, whose bytes before `from` are known to be
  // its own; the scan moves past it.
  std::string_view rest_of_token(const char* from) {
    const char* const start = p_;
    const char* p = from;
    while (p != last_ && !ends_token(*p)) ++p;
    p_ = p;
    return std::string_view(start, static_cast<size_t>(p - start));
  }
  template <class T>
  T take(std::optional<T> value) {
    fit_ = fit_ && value.has_value();
    return value.value_or(T{});
  }

  const char* const first_;
  const char* p_;
  const char* const last_;
  size_t count_ = 0;
  bool ended_ = false;
  bool fit_ = true;
};

void refuse(LineRecord& r, char kind) {
  r.kind = LineRecord::Kind::kRefused;
  r.refused = kind;
}

// The tokens after the record letter: a branch record has eight in all.
void read_branch_record(TokenScan& scan, LineRecord& r) {
  r.branch.number = scan.integer();
  const bool number_fits = scan.fit();
  r.branch.sending = scan.integer();
  r.branch.receiving = scan.integer();
  const std::int32_t circuits = scan.integer();
  double R = scan.real();
  double X = scan.real();
  scan.next(r.name);
  if (scan.count() != 8) return refuse(r, 'B');  // the column check comes first
  if (number_fits && r.branch.number == 0) return;
  // A negative count would make the branch a negative impedance.
  if (!scan.fit() || circuits < 0) return refuse(r, 'B');
  r.kind = LineRecord::Kind::kBranch;
  r.circuits = circuits;
  if (circuits != 0) {
    R /= circuits;
    X /= circuits;
  }
  r.impedance = Complex(R, X);
}

// A generator record (`values` 4, seven tokens or more) or a node record (2,
// five tokens or six).
void read_node_values_record(TokenScan& scan, LineRecord::Kind kind, size_t values, LineRecord& r) {
  r.node = scan.integer();
  const bool node_fits = scan.fit();
  for (size_t k = 0; k < values; ++k) r.values[k] = scan.real();
  scan.next(r.name);
  const bool generator = kind == LineRecord::Kind::kGenerator;
  std::string_view more;
  if (!generator) scan.next(more), scan.next(more);  // a sixth token is allowed, a seventh not
  const bool columns = generator ? scan.count() >= 7 : scan.count() == 5 || scan.count() == 6;
  const char letter = generator ? 'G' : 'N';
  if (!columns) return refuse(r, letter);
  if (node_fits && r.node == 0) return;
  if (!scan.fit()) return refuse(r, letter);
  r.kind = kind;
}

// One line `str` as a record into `r`, which holds no record (kNone); the rules
// of parse_token_record.
void read_line_record(std::string_view str, LineRecord& r) {
  TokenScan scan(str);
  std::string_view FLAG;
  if (!scan.next(FLAG)) {
    runtime_failure(msg::kIndexOutOfRange, "element 1 of the tokens of str", {{"str", 1, long(str.size())}});
  }
  if (FLAG.size() != 1) return;  // a longer word
  switch (FLAG[0]) {
    case 'B':
      return read_branch_record(scan, r);
    case 'G':
      return read_node_values_record(scan, LineRecord::Kind::kGenerator, 4, r);
    case 'N':
      return read_node_values_record(scan, LineRecord::Kind::kNode, 2, r);
    default:
      return;  // another kind, a lower-case letter
  }
}

Generator generator_of(const LineRecord& r) {
  return Generator{r.node, r.values[0], r.values[1], r.values[2], r.values[3], std::string(r.name)};
}

NodeRecord node_of(const LineRecord& r) { return NodeRecord{r.node, r.values[0], r.values[1], std::string(r.name)}; }

}  // namespace

RecordTokens record_tokens(std::string_view line) {
  RecordTokens tokens;
  TokenScan scan(line);
  for (std::string_view token; scan.next(token);) tokens.push_back(token);
  return tokens;
}

TokenRecord parse_token_record(std::string_view str) {
  LineRecord r;
  read_line_record(str, r);
  switch (r.kind) {
    case LineRecord::Kind::kBranch:
      return BranchRecord{r.branch, r.circuits, r.impedance, std::string(r.name)};
    case LineRecord::Kind::kGenerator:
      return generator_of(r);
    case LineRecord::Kind::kNode:
      return node_of(r);
    case LineRecord::Kind::kRefused:
      return RefusedRecord{r.refused};
    case LineRecord::Kind::kNone:
      break;
  }
  return std::monostate{};
}

namespace {

// The lines of a batch, copied out of the reader's chunk, so that they stay while
// the batch is read side by side, with their numbers in the file.
class LineBatch {
 public:
  void clear() {
    text_.clear();
    ends_.clear();
    numbers_.clear();
  }
  void add(std::string_view line, long number) {
    text_.append(line);
    ends_.push_back(text_.size());
    numbers_.push_back(number);
  }
  size_t size() const { return ends_.size(); }
  std::string_view line(size_t i) const {
    const size_t from = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(from, ends_[i] - from);
  }
  long number(size_t i) const { return numbers_[i]; }

 private:
  std::string text_;
  std::vector<size_t> ends_;
  std::vector<long> numbers_;
};

}  // namespace

void parse_token_records(Session& s, TextLines& lines, OutputFile& echo_file, std::vector<Complex>& BB) {
  NetworkModel& m = s.model;
  clear_input_tables(m, BB);
  // The echo is written once the records are read, or where the reading stops:
  // before a refusal's message, or on the way out of a failure.
  TableEcho echo;
  const auto write_echo = [&] { echo.write(s, echo_file, BB); };
  // The lines are read in batches: while the workers read the records of one
  // batch, the calling thread gathers the next; then the records go into the
  // tables in file order, where the first refused record or failure of the
  // batch stops the load as it would alone.
  constexpr size_t kBatchLines = 16384;
  constexpr size_t kBlockLines = 512;
  struct Batch {
    LineBatch lines;
    std::vector<LineRecord> records;
    std::vector<std::exception_ptr> failures;
  };
  Batch batches[2];
  bool more = true;
  const auto gather = [&](Batch& b) {
    b.lines.clear();
    std::string_view str;
    while (b.lines.size() < kBatchLines && (more = lines.next(str))) b.lines.add(str, lines.line_number());
    b.records.assign(b.lines.size(), LineRecord{});
    b.failures.assign(b.lines.size(), nullptr);
  };
  const auto read_block = [](Batch& b, size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
      const std::string_view line = b.lines.line(i);
      try {
        naming_failures(b.lines.number(i), line, [line, &r = b.records[i]] { read_line_record(line, r); });
      } catch (...) {
        b.failures[i] = std::current_exception();
        return;  // the load ends at this line: what follows it in the block is not needed
      }
    }
  };
  const auto put_into_tables = [&](const Batch& b) {
    for (size_t i = 0; i < b.lines.size(); ++i) {
      if (b.failures[i]) std::rethrow_exception(b.failures[i]);
      const LineRecord& r = b.records[i];
      switch (r.kind) {
        case LineRecord::Kind::kBranch:
          append_branch(m, BB, r.branch, r.circuits, r.impedance, std::string(r.name));
          echo.add(TableEcho::Kind::kBranch, m.CC.size() - 1);
          break;
        case LineRecord::Kind::kGenerator:
          m.GEN.push_back(generator_of(r));
          echo.add(TableEcho::Kind::kGenerator, m.GEN.size() - 1);
          break;
        case LineRecord::Kind::kNode:
          m.LOAD.push_back(node_of(r));
          echo.add(TableEcho::Kind::kNode, m.LOAD.size() - 1);
          break;
        case LineRecord::Kind::kRefused:
          write_echo();
          refuse_record(s, column_check_message(r.refused), b.lines.number(i), b.lines.line(i));
        case LineRecord::Kind::kNone:
          break;
      }
    }
  };
  try {
    Batch* current = &batches[0];
    Batch* next = &batches[1];
    gather(*current);
    while (current->lines.size() > 0) {
      const bool gather_next = more;
      if (!gather_next) next->lines.clear();
      std::exception_ptr gather_failure;
      const size_t blocks = (current->lines.size() + kBlockLines - 1) / kBlockLines;
      std::atomic<size_t> taken{0};
      s.workers.run(std::min(s.workers.count(), blocks), [&](size_t task) {
        if (task == 0 && gather_next) {
          try {
            gather(*next);
          } catch (...) {
            gather_failure = std::current_exception();  // after the records before it
          }
        }
        for (size_t b = taken++; b < blocks; b = taken++) {
          read_block(*current, b * kBlockLines, std::min(current->lines.size(), (b + 1) * kBlockLines));
        }
      });
      put_into_tables(*current);
      if (gather_failure) std::rethrow_exception(gather_failure);
      std::swap(current, next);
    }
  } catch (...) {
    write_echo();
    throw;
  }

  // A file without node records: one per generator, generation 1.0 and load 0.0.
  if (m.LOAD.empty()) {
    for (const Generator& g : m.GEN) {
      m.LOAD.push_back(NodeRecord{g.node, 1.0, 0.0, g.name});
      echo.add(TableEcho::Kind::kNode, m.LOAD.size() - 1);
    }
  }
  write_echo();
}

void read_token_data(Session& s, const std::string& FNAME) {
  s.model.SWNODE = 0;
  announce_reading(s, FNAME);
  s.workers.prepare();  // for the echo, while the records are read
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
