// What the calculations share around their own work: the node and branch prompt
// with the name search's default, the timed refusals, the computation start, the
// report file (its name, opening, header and input-file line, elapsed-time line)
// and the end message in its menu and batch forms, and the default node name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "front/session.h"
#include "platform/text_file.h"

namespace orv {

/// Refusal text shared by the calculations that open a branch or loop at one.
inline constexpr const char* kBranchNotFound = "\n該当する送電線がありません。キーを押して下さい。！！！！\n";
/// Refusal text shared by the calculations that look a node up.
inline constexpr const char* kNodeNotFound = "\nノードが存在しません。キーを押して下さい。！！！！\n";

/// Prints `prompt` (a format with one "%d", ending in "（Ok Enter）：%d\n") with the
/// default mFNO, then reads the number with edit_number labelled "FB".
std::int32_t ask_node_or_branch(Session& s, std::string_view prompt);

/// Shows `message` on standard error for mWAIT seconds; no key is read.
void refuse(Session& s, std::string_view message);

/// "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n", then the timer starts.
void announce_computation(Session& s);

/// mDIR + prefix + the number in decimal + ".out".
std::string report_path(const Session& s, std::string_view prefix, std::int32_t number);

/// Opens the report at `path` and writes the header with `title` and the line
/// "入力ファイル名:%s\n". When it cannot be opened: the open-failure refusal, and
/// no file.
std::optional<OutputFile> open_report(Session& s, const std::string& path, std::string_view title);

/// The elapsed-time line, then the file is closed.
void close_report(Session& s, OutputFile& report);

/// After a report: in menu mode the key-waiting message naming the report, then
/// mOUTFILE = path; in batch mode the same sentence on standard output.
void end_with_report(Session& s, const std::string& path);

/// After a console-only answer: in menu mode the key-waiting message, in batch
/// mode "\n\n計算終了しました！！！！\n".
void end_without_report(Session& s);

/// Default node names: the name of the first node record for a node number, else
/// real_text of the number ("%G": 1E+06 for a million).
class NodeNames {
 public:
  explicit NodeNames(const NetworkModel& m);
  std::string operator()(std::int32_t number) const;

 private:
  std::unordered_map<std::int32_t, std::string> first_name_;
};

/// True when a branch current reaches 1 % of the unit current: |100·f| ≥ 1 (a
/// current that is not a number does not).
bool reaches_one_percent(Complex f);

/// "%15s (%10.0f) %3g %6.1f(%%)\n": branch name, number, circuits and its share of
/// the unit current in percent, 100·Im f(j), sign kept. `j` is 0-based.
std::string share_row(const NetworkModel& m, size_t j, const std::vector<Complex>& f);

/// The reference tie: ZN(row, row) = 0 + j10000, replacing what it held.
void tie_to_ground(NetworkModel& m, int row);

}  // namespace orv
