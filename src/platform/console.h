// The console as the tool sees it: standard output, buffered when it is not a
// terminal, and standard error, written at once; standard input in two views.
// The scanned reads take whole lines; the number prompts and key pauses take
// single keys, which come after every line taken so far.
#pragma once

#include <string>
#include <string_view>

namespace orv {

class Console {
 public:
  virtual ~Console() = default;
  /// Writes CP932 bytes to standard output: at once on a terminal, otherwise
  /// into a buffer that goes out before anything below reaches the user.
  virtual void write_out(std::string_view bytes) = 0;
  /// Writes what standard output holds, then CP932 bytes to standard error.
  virtual void write_err(std::string_view bytes) = 0;
  /// Writes what standard output holds (a console that writes at once has
  /// nothing to write).
  virtual void flush_out() {}
  /// Writes what standard output holds, then takes the next whole line of
  /// standard input, with its line end when it has one, as CP932 bytes. False
  /// at the end of input.
  virtual bool read_line(std::string& line) = 0;
  /// Writes what standard output holds, then takes one key: the byte after the
  /// lines taken so far, or, on a terminal, one key press read in raw mode. -1 at
  /// the end of input.
  virtual int read_key() = 0;
  /// Writes what standard output holds, then sleeps; no key is read.
  virtual void sleep_ms(long milliseconds) = 0;
  /// Clears the screen when standard output is a terminal or a console; does
  /// nothing when it is a pipe or a file.
  virtual void clear_screen() = 0;
  /// The beep of the facility's failures and warnings: the BEL byte on standard
  /// error on POSIX, a 1000 Hz tone of 250 ms on Windows.
  virtual void beep() = 0;
};

/// The process's own console on its standard streams. On a POSIX terminal whose
/// locale's codeset is UTF-8, output is converted from CP932 to UTF-8 and typed
/// lines from UTF-8 to CP932; on a Windows console whose code page is not 932,
/// output is written as UTF-16, and typed text always arrives as CP932. Pipes
/// and files carry CP932 bytes unchanged, on Windows with CR LF line ends. Its
/// buffer is written out when it is destroyed (the end of main and exit()).
Console& process_console();

/// Ends the process from a signal handler: writes what the process console's
/// standard output holds, then `message` (when not null) on standard error, and
/// _exit(status). Async-signal-safe. A signal that arrives while that buffer is
/// being written out returns at once instead: no one can tell how much of the
/// interrupted write went out, so the writer ends the process when its write
/// returns, and nothing goes out twice. Install the handler without SA_RESTART,
/// so a write blocked on a full pipe returns too.
void end_process_at_signal(int status, const char* message) noexcept;

}  // namespace orv
