// The record-format reader: B, G and N records of tokens separated by blanks or
// commas, one record a line; other lines are passed over.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/session.h"
#include "runtime/text_file.h"

namespace orv {

/// Reads the record-format file `FNAME` into the model, echoing every accepted
/// record on the console and into the echo file, then builds the model. A record
/// that parse_token_record refuses prints its kind's column-check message and the
/// line that names it, and ends the process with status 2.
void read_token_data(Session& s, const std::string& FNAME);

/// A branch record as read: its row of CC, its circuits, R + jX already divided
/// by the circuits (as read when they are 0), its name.
struct BranchRecord {
  Branch branch;
  double circuits = 0.0;
  Complex impedance;
  std::string name;
};

/// A record refused: its kind, 'B', 'G' or 'N', whose column-check message it gets.
struct RefusedRecord {
  char kind = 0;
};

/// What one line gives: nothing (a line of another kind, or a record of number 0),
/// a record of one of the three kinds, or a refusal.
using TokenRecord = std::variant<std::monostate, BranchRecord, Generator, NodeRecord, RefusedRecord>;

/// One line `str` as a record, without output. The column checks come first (a
/// branch of other than 8 tokens, a generator of fewer than 7, a node of other
/// than 5 or 6 are refused); then a record of number 0 is passed over; then a
/// record is refused whose integer field lies beyond 32 bits, whose real field is
/// not finite, or whose circuit count is negative. A line without a token
/// (separators only and no line end) fails with "Index is out of range".
TokenRecord parse_token_record(std::string_view str);

/// The records of `lines` into CC, LL, NAME, GEN, LOAD and `BB` (tables emptied
/// first), each echoed on the console and into `echo`, with the default node
/// records of a file that has none. The core of read_token_data.
void parse_token_records(Session& s, TextLines& lines, OutputFile& echo, std::vector<Complex>& BB);

/// The tokens of one line, held in place: at most eight, each a view into the line.
class RecordTokens {
 public:
  static constexpr size_t kMost = 8;
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](size_t i) const { return tokens_[i]; }
  const std::string_view* begin() const { return tokens_.data(); }
  const std::string_view* end() const { return tokens_.data() + count_; }
  void push_back(std::string_view token) { tokens_[count_++] = token; }

 private:
  std::array<std::string_view, kMost> tokens_;
  size_t count_ = 0;
};

/// Tokens of one line (at most eight): runs of bytes other than blank, comma and
/// line end; a line end right after a separator, or alone, is an empty token.
RecordTokens record_tokens(std::string_view line);

}  // namespace orv
