// The process console on POSIX: standard output through a buffer of its own when
// it is not a terminal, standard error and a terminal written at once; one input
// buffer shared by the line view and the key view (platform/input_buffer.h), raw
// mode for a key on a terminal.
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/input_buffer.h"

namespace orv {

namespace {

// Writes all of `bytes`; false on a write error, or when a signal interrupted the
// write and `stop_at_interrupt` says the process is ending.
bool write_all(int fd, const char* data, size_t size, const std::atomic<bool>* stop_at_interrupt = nullptr) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      // A signal that came while the write was blocked, after some of it went
      // out, ends it with what went out (a pipe takes 64 KiB of a longer write).
      if (size > 0 && stop_at_interrupt && stop_at_interrupt->load()) return false;
      continue;
    }
    if (n < 0 && errno == EINTR && !(stop_at_interrupt && stop_at_interrupt->load())) continue;
    return false;
  }
  return true;
}

// Standard output's buffer when it is not a terminal. The signal handlers that
// end the process write it out too, so it is built for a handler: a fixed array
// that never moves, lock-free atomic counts, write(2) only, no allocation and no
// lock (stdio's buffers are none of these, which is why the console keeps its
// own). Each write_out appends its bytes before it counts them, so a handler that
// comes in the middle writes the bytes of the writes before it, whole.
//
// While the main road writes the buffer out (`writing_`), a handler cannot know
// how much of the interrupted write(2) went out: writing the buffer would repeat
// bytes, and dropping it would lose them. So it only records the end and returns;
// the write returns (EINTR when it was blocked, since the handlers are installed
// without SA_RESTART), and the main road ends the process right after it. A
// second signal while the end waits ends the process at once.
class StandardOutputBuffer {
 public:
  constexpr StandardOutputBuffer() = default;

  void append(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.size() > kCapacity - filled_.load()) flush();
    if (bytes.size() > kCapacity) {
      write_through(bytes);
      return;
    }
    const size_t filled = filled_.load();
    std::memcpy(data_ + filled, bytes.data(), bytes.size());
    filled_.store(filled + bytes.size());
  }

  void flush() {
    if (filled_.load() != 0) write_through({});
  }

  void end_at_signal(int status, const char* message) noexcept {
    if (writing_.load() && !ending_.load()) {
      end_status_.store(status);
      end_message_.store(message);
      ending_.store(true);
      return;
    }
    if (!writing_.load()) write_all(STDOUT_FILENO, data_, filled_.load());
    end(status, message);
  }

 private:
  static constexpr size_t kCapacity = 64 * 1024;
  static_assert(std::atomic<size_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                    std::atomic<int>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free,
                "a signal handler may only use lock-free atomics");

  // Writes out the buffer, then `more` (a text too long to keep); a failed write
  // drops what is left, as a console write would.
  void write_through(std::string_view more) {
    writing_.store(true);
    if (write_all(STDOUT_FILENO, data_, filled_.load(), &ending_)) {
      write_all(STDOUT_FILENO, more.data(), more.size(), &ending_);
    }
    filled_.store(0);
    writing_.store(false);
    if (ending_.load()) end(end_status_.load(), end_message_.load());
  }

  [[noreturn]] static void end(int status, const char* message) noexcept {
    if (message) write_all(STDERR_FILENO, message, std::strlen(message));
    ::_exit(status);
  }

  char data_[kCapacity] = {};
  std::atomic<size_t> filled_{0};
  std::atomic<bool> writing_{false};
  std::atomic<bool> ending_{false};
  std::atomic<int> end_status_{0};
  std::atomic<const char*> end_message_{nullptr};
};

// The one buffer of the process's standard output, constant-initialized so that
// a signal handler finds it at any time (a function-local static would take a
// lock on first use).
StandardOutputBuffer g_standard_output;

// One output stream written at once, converted to UTF-8 only on a UTF-8 terminal.
// A lead byte left at the end of a write waits for its second byte.
class OutputStream {
 public:
  explicit OutputStream(int fd) : fd_(fd) {
    if (::isatty(fd) == 1 && locale_is_utf8()) converter_ = std::make_unique<TextConverter>("UTF-8", "CP932");
  }
  void write(std::string_view bytes) {
    if (!converter_) {
      write_all(fd_, bytes.data(), bytes.size());
      return;
    }
    pending_.append(bytes);
    const size_t complete = complete_cp932_prefix(pending_);
    const std::string text = converter_->convert(std::string_view(pending_).substr(0, complete));
    write_all(fd_, text.data(), text.size());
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
  ~PosixConsole() override { flush_out(); }

  void write_out(std::string_view bytes) override {
    if (output_is_terminal_) {
      out_.write(bytes);
    } else {
      g_standard_output.append(bytes);
    }
  }

  void write_err(std::string_view bytes) override {
    flush_out();
    err_.write(bytes);
  }

  void flush_out() override { g_standard_output.flush(); }

  bool read_line(std::string& line) override {
    flush_out();
    if (!input_.take_line(line)) return false;
    if (input_converter_) line = input_converter_->convert(line);
    return true;
  }

  int read_key() override {
    flush_out();
    const int held = input_.take_held_byte();
    if (held >= 0) return held;
    if (!input_is_terminal_) return input_.take_byte();
    return read_raw_key();
  }

  void sleep_ms(long milliseconds) override {
    flush_out();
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
  std::unique_ptr<TextConverter> input_converter_;
  InputBuffer input_{read_more};
};

}  // namespace

Console& process_console() {
  static PosixConsole console;
  return console;
}

void end_process_at_signal(int status, const char* message) noexcept {
  g_standard_output.end_at_signal(status, message);
}

}  // namespace orv
