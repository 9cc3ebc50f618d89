// The process console on POSIX: unbuffered writes, one input buffer shared by
// the line view and the key view (platform/input_buffer.h), raw mode for a key
// on a terminal.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/input_buffer.h"

namespace orv {

namespace {

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// One output stream, converted to UTF-8 only on a UTF-8 terminal. A lead byte
// left at the end of a write waits for its second byte.
class OutputStream {
 public:
  explicit OutputStream(int fd) : fd_(fd), convert_(::isatty(fd) == 1 && locale_is_utf8()) {}
  void write(std::string_view bytes) {
    if (!convert_) {
      write_all(fd_, bytes);
      return;
    }
    pending_.append(bytes);
    const size_t complete = complete_cp932_prefix(pending_);
    write_all(fd_, cp932_to_utf8(std::string_view(pending_).substr(0, complete)));
    pending_.erase(0, complete);
  }

 private:
  int fd_;
  bool convert_;
  std::string pending_;
};

class PosixConsole final : public Console {
 public:
  PosixConsole()
      : out_(STDOUT_FILENO),
        err_(STDERR_FILENO),
        input_is_terminal_(::isatty(STDIN_FILENO) == 1),
        output_is_terminal_(::isatty(STDOUT_FILENO) == 1) {}

  void write_out(std::string_view bytes) override { out_.write(bytes); }
  void write_err(std::string_view bytes) override { err_.write(bytes); }

  bool read_line(std::string& line) override {
    if (!input_.take_line(line)) return false;
    if (input_is_terminal_ && locale_is_utf8()) line = utf8_to_cp932(line);
    return true;
  }

  int read_key() override {
    const int held = input_.take_held_byte();
    if (held >= 0) return held;
    if (!input_is_terminal_) return input_.take_byte();
    return read_raw_key();
  }

  void sleep_ms(long milliseconds) override {
    timespec request{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (::nanosleep(&request, &request) != 0 && errno == EINTR) {
    }
  }

  void clear_screen() override {
    if (output_is_terminal_) out_.write("\x1b[H\x1b[2J");
  }

  void beep() override { err_.write("\a"); }

 private:
  // Appends what standard input has; false at its end.
  static bool read_more(std::string& bytes) {
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
      if (n > 0) {
        bytes.append(chunk, static_cast<size_t>(n));
        return true;
      }
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
  }

  // One key press without echo, line editing or signal keys (Ctrl-C arrives as 3).
  int read_raw_key() {
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return input_.take_byte();
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char key = 0;
    ssize_t n;
    do {
      n = ::read(STDIN_FILENO, &key, 1);
    } while (n < 0 && errno == EINTR);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return n == 1 ? key : -1;
  }

  OutputStream out_;
  OutputStream err_;
  bool input_is_terminal_;
  bool output_is_terminal_;
  InputBuffer input_{read_more};
};

}  // namespace

Console& process_console() {
  static PosixConsole console;
  return console;
}

}  // namespace orv
