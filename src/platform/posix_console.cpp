// The process console on POSIX: unbuffered writes, one input buffer shared by
// the line view and the key view, raw mode for a key on a terminal.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/encoding.h"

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

// One output stream, converted to UTF-8 only on a UTF-8 terminal, by a converter
// opened once. A lead byte left at the end of a write waits for its second byte.
class OutputStream {
 public:
  explicit OutputStream(int fd) : fd_(fd) {
    if (::isatty(fd) == 1 && locale_is_utf8()) converter_ = std::make_unique<TextConverter>("UTF-8", "CP932");
  }
  void write(std::string_view bytes) {
    if (!converter_) {
      write_all(fd_, bytes);
      return;
    }
    pending_.append(bytes);
    const size_t complete = complete_cp932_prefix(pending_);
    write_all(fd_, converter_->convert(std::string_view(pending_).substr(0, complete)));
    pending_.erase(0, complete);
  }

 private:
  int fd_;
  std::unique_ptr<TextConverter> converter_;
  std::string pending_;
};

class PosixConsole final : public Console {
 public:
  PosixConsole()
      : out_(STDOUT_FILENO),
        err_(STDERR_FILENO),
        input_is_terminal_(::isatty(STDIN_FILENO) == 1),
        output_is_terminal_(::isatty(STDOUT_FILENO) == 1) {
    if (input_is_terminal_ && locale_is_utf8()) input_converter_ = std::make_unique<TextConverter>("CP932", "UTF-8");
  }

  void write_out(std::string_view bytes) override { out_.write(bytes); }
  void write_err(std::string_view bytes) override { err_.write(bytes); }

  bool read_line(std::string& line) override {
    line.clear();
    for (;;) {
      const size_t end = buffer_.find('\n', position_);
      if (end != std::string::npos) {
        line.assign(buffer_, position_, end + 1 - position_);
        position_ = end + 1;
        break;
      }
      if (!fill()) {
        if (position_ >= buffer_.size()) return false;
        line.assign(buffer_, position_, std::string::npos);
        position_ = buffer_.size();
        break;
      }
    }
    if (input_converter_) line = input_converter_->convert(line);
    return true;
  }

  int read_key() override {
    if (position_ < buffer_.size()) return static_cast<unsigned char>(buffer_[position_++]);
    if (!input_is_terminal_) {
      if (!fill()) return -1;
      return static_cast<unsigned char>(buffer_[position_++]);
    }
    return read_raw_key();
  }

  void sleep_ms(long milliseconds) override {
    timespec request{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (::nanosleep(&request, &request) != 0 && errno == EINTR) {
    }
  }

  bool output_is_terminal() const override { return output_is_terminal_; }

 private:
  // Appends what standard input has; false at its end.
  bool fill() {
    if (eof_) return false;
    if (position_ == buffer_.size()) {
      buffer_.clear();
      position_ = 0;
    }
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
      if (n > 0) {
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
      }
      if (n < 0 && errno == EINTR) continue;
      eof_ = true;
      return false;
    }
  }

  // One key press without echo, line editing or signal keys (Ctrl-C arrives as 3).
  int read_raw_key() {
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
      if (!fill()) return -1;
      return static_cast<unsigned char>(buffer_[position_++]);
    }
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
  std::unique_ptr<TextConverter> input_converter_;
  std::string buffer_;
  size_t position_ = 0;
  bool eof_ = false;
};

}  // namespace

Console& process_console() {
  static PosixConsole console;
  return console;
}

}  // namespace orv
