// Standard input in two views on one buffer, as the console shows it on both
// sides: the scanned reads take whole lines, and a key is the next byte after
// every line taken so far. Each side brings its own way of reading more.
#pragma once

#include <functional>
#include <string>

namespace orv {

class InputBuffer {
 public:
  /// Appends the next bytes of standard input to its argument; false at its end,
  /// after which it is not called again.
  using Source = std::function<bool(std::string& bytes)>;

  explicit InputBuffer(Source more) : more_(std::move(more)) {}

  /// The next whole line, with its line end when it has one; the last line of
  /// the input may have none. False at the end of the input.
  bool take_line(std::string& line);
  /// The byte after the lines taken so far when it is held already, else -1;
  /// nothing is read.
  int take_held_byte();
  /// The byte after the lines taken so far, reading more when none is held; -1
  /// at the end of the input.
  int take_byte();

 private:
  bool fill();

  Source more_;
  std::string buffer_;
  size_t position_ = 0;
  bool ended_ = false;
};

}  // namespace orv
