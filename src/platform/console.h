// The console as the tool sees it: standard output and standard error, written
// and flushed at once, and standard input in two views. The scanned reads take
// whole lines; the number prompts and key pauses take single keys, which come
// after every line taken so far.
#pragma once

#include <string>
#include <string_view>

namespace orv {

class Console {
 public:
  virtual ~Console() = default;
  /// Writes CP932 bytes to standard output and flushes them.
  virtual void write_out(std::string_view bytes) = 0;
  /// Writes CP932 bytes to standard error and flushes them.
  virtual void write_err(std::string_view bytes) = 0;
  /// Takes the next whole line of standard input, with its line end when it has
  /// one, as CP932 bytes. False at the end of input.
  virtual bool read_line(std::string& line) = 0;
  /// Takes one key: the byte after the lines taken so far, or, on a terminal, one
  /// key press read in raw mode. -1 at the end of input.
  virtual int read_key() = 0;
  /// Sleeps; no key is read.
  virtual void sleep_ms(long milliseconds) = 0;
  /// True when standard output is a terminal (screen clearing needs one).
  virtual bool output_is_terminal() const = 0;
};

/// The process's own console on file descriptors 0, 1 and 2. On a terminal whose
/// locale's codeset is UTF-8, output is converted from CP932 to UTF-8 and typed
/// lines from UTF-8 to CP932; pipes and files carry CP932 unchanged.
Console& process_console();

}  // namespace orv
