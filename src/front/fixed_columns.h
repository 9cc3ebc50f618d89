// Fixed columns of the card format and the load-flow deck: a field is a named,
// 1-based inclusive range of byte positions within one line.
#pragma once

#include <string_view>

namespace orv {

/// Columns first to last of a line, both 1-based and inclusive.
struct Columns {
  long first;
  long last;
};

/// `line` without its final line end, when it has one (the last line of a file,
/// or a piece of a line longer than 1023 bytes, may have none).
inline std::string_view without_line_end(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace orv
