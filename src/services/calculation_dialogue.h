// What the calculations share around their own work: the node and branch prompt
// with the name search's default, the timed refusals, the computation start, the
// report file (its name, opening, header and input-file line, elapsed-time line)
// and the end message in its menu and batch forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/text_file.h"
#include "services/session.h"

namespace orv {

/// Refusal text shared by the calculations that open a branch or loop at one.
inline constexpr const char* kBranchNotFound = "\n該当する送電線がありません。キーを押して下さい。！！！！\n";
/// Refusal text shared by the calculations that look a node up.
inline constexpr const char* kNodeNotFound = "\nノードが存在しません。キーを押して下さい。！！！！\n";

/// Prints `prompt` (a format with one "%d", ending in "（Ok Enter）：%d\n") with the
/// default mFNO, then reads the number with edit_number labelled "FB".
std::int32_t ask_node_or_branch(Session& s, std::string_view prompt);

/// Shows `message` on standard error for mWAIT seconds; no key is read. Marks the
/// session's calculation as refused.
void refuse(Session& s, std::string_view message);

/// "\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n", then the timer starts
/// and the record of the computation (its warnings, its report's failure) begins
/// anew.
void announce_computation(Session& s);

/// mDIR + prefix + the number in decimal + ".out".
std::string report_path(const Session& s, std::string_view prefix, std::int32_t number);

/// Opens the report at `path` and writes the header with `title` (none without a
/// title) and the line "入力ファイル名:%s\n". When it cannot be opened: the
/// open-failure refusal, and no file.
std::optional<OutputFile> open_report(Session& s, const std::string& path, std::optional<std::string_view> title);

/// The warnings printed since the computation started or its last report was
/// closed ("Warning: <message>\n" each, without the beep), the elapsed-time line,
/// then the file is closed. A
/// report that could not be written to the end (a full disk, a size limit) is
/// refused with its name on standard error, as an open failure is; the run
/// counts as refused and end_with_report says nothing.
void close_report(Session& s, OutputFile& report);

/// After a report: in menu mode the key-waiting message naming the report, then
/// mOUTFILE = path; in batch mode the same sentence on standard output. Nothing
/// after a report that close_report refused.
void end_with_report(Session& s, const std::string& path);

/// After a console-only answer: in menu mode the key-waiting message, in batch
/// mode "\n\n計算終了しました！！！！\n".
void end_without_report(Session& s);

}  // namespace orv
