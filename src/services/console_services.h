// The console and report services shared by the menu, the readers, the check,
// the search and the calculations: screen clearing, the report header and the
// elapsed-time line, the number prompts read key by key, the scanned reads, the
// pause, and the number-to-text conversions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/session.h"
#include "runtime/text_file.h"

namespace orv {

/// Clears the screen on a terminal or a console (the ANSI sequence on POSIX,
/// "cls" on Windows); nothing when standard output is a pipe or a file.
void clear_screen(Session& s);

/// The seven-line report header with `title`, the version, the mode and the
/// creation date and time read from the clock.
void write_report_header(Session& s, OutputFile& report, std::string_view title);
/// "\n演算時間：%7.0f秒\n" with the seconds since the last start_timer.
void write_elapsed_time(Session& s, OutputFile& report);

void start_timer(Session& s);
/// Seconds since the last start_timer, millisecond resolution.
double elapsed_seconds(Session& s);

/// "label = " then digits and '-' key by key; empty entry gives 0. The interrupt
/// key ends the process with status 1.
std::int32_t read_number(Session& s, std::string_view label);
/// "label = default ----> " then as read_number; an empty entry keeps the default.
std::int32_t edit_number(Session& s, std::int32_t default_value, std::string_view label);
/// "label = " then digits, '-', '.', 'E', 'e'; empty entry gives 0.0. The
/// interrupt key is ignored.
double read_real_number(Session& s, std::string_view label);

/// Result of a scanned read: one element per conversion done.
class ScanList {
 public:
  using Item = std::variant<std::int32_t, std::string>;
  std::vector<Item> items;
  bool unmatched = false;  // a "%d" met input it could not convert

  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  /// Element i (1-based) as a word; fails with "Index is out of range" naming
  /// `name` when the list is shorter.
  const std::string& word(size_t i, std::string_view name) const;
  /// Element i (1-based) as an integer; fails like word().
  std::int32_t integer(size_t i, std::string_view name) const;
};

/// Scanned read from standard input with "%s" and "%d" conversions. What follows
/// on the line stays for the next scanned read. Unmatched input warns "Data is
/// not matched for the format" and drops the rest of that line.
ScanList scan_input(Session& s, std::string_view format);
/// The same read from an open text file; nothing is kept between calls, and
/// unmatched input is only marked in the result.
ScanList scan_file(TextLines& file, std::string_view format);

/// Shows `message` on standard error. Seconds other than 0: sleeps that long.
/// Seconds 0: waits for one key, then erases (carriage return, one blank per byte
/// of the message, carriage return); no message shows "Please hit any key to
/// continue !!". The interrupt key there ends the process with status 1.
void pause_message(Session& s, std::optional<std::string_view> message, double seconds);

/// "%d" of `value`.
std::string number_text(std::int32_t value);
/// "%G" of `value`: 12, 0.5, 1E+06, 1.5E+06.
std::string real_text(double value);

}  // namespace orv
