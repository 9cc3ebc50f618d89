// The process console on Windows. Standard output goes through a buffer of its
// own when it is a pipe or a file, standard error and a console are written at
// once. To a console, text goes out as CP932 bytes when its code page is 932 and
// as UTF-16 otherwise; to a pipe or a file, as CP932 bytes with CR LF line ends,
// as the C runtime's text mode writes them. Standard input has one buffer for
// the line view and the key view, as on POSIX (platform/input_buffer.h): on a
// console a line comes from the console's own line editing and a key from its
// input events, read with line input, echo and Ctrl-C processing off, so that
// the interrupt key arrives as code 3; from a pipe or a file, CR LF line ends
// are read as LF.
#include <windows.h>

#include <stdlib.h>

#include <string>

#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/input_buffer.h"

namespace orv {

namespace {

constexpr UINT kShiftJis = 932;

bool is_console(HANDLE h) {
  DWORD mode = 0;
  return ::GetConsoleMode(h, &mode) != 0;
}

void write_all(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(bytes.size() < (1u << 20) ? bytes.size() : (1u << 20));
    if (!::WriteFile(h, bytes.data(), size, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

// One output stream. A lead byte left at the end of a write to a console waits
// for its second byte. The buffer of standard output is shared with the thread
// on which the interrupt ends the process, so it is held under a lock.
class OutputStream {
 public:
  OutputStream(DWORD which, bool buffered)
      : handle_(::GetStdHandle(which)), console_(is_console(handle_)), buffered_(buffered && !console_) {
    ::InitializeCriticalSection(&lock_);
  }
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  bool on_console() const { return console_; }

  void write(std::string_view bytes) {
    if (console_) {
      write_to_console(bytes);
      return;
    }
    const std::string text = with_crlf(bytes);
    if (!buffered_) {
      write_all(handle_, text);
      return;
    }
    ::EnterCriticalSection(&lock_);
    if (buffer_.size() + text.size() > kCapacity) write_buffer();
    if (text.size() > kCapacity) {
      write_all(handle_, text);
    } else {
      buffer_ += text;
    }
    ::LeaveCriticalSection(&lock_);
  }

  void flush() {
    if (!buffered_) return;
    ::EnterCriticalSection(&lock_);
    write_buffer();
    ::LeaveCriticalSection(&lock_);
  }

  // For the end at an interrupt, on another thread: the buffer is written once
  // the tool's thread lets go of it. A write of the tool's that a full pipe
  // holds would hold the end too: after a second the buffer is left unwritten.
  void flush_at_end() {
    if (!buffered_) return;
    for (int tries = 0; tries < 100; ++tries) {
      if (::TryEnterCriticalSection(&lock_)) {
        write_buffer();  // the lock is kept: the process ends
        return;
      }
      ::Sleep(10);
    }
  }

 private:
  static constexpr size_t kCapacity = 64 * 1024;

  void write_buffer() {
    write_all(handle_, buffer_);
    buffer_.clear();
  }

  void write_to_console(std::string_view bytes) {
    pending_.append(bytes);
    const size_t complete = complete_cp932_prefix(pending_);
    const std::string_view text(pending_.data(), complete);
    if (::GetConsoleOutputCP() == kShiftJis) {
      write_all(handle_, text);
    } else {
      const std::wstring utf16 = cp932_to_utf16(text);
      DWORD written = 0;
      ::WriteConsoleW(handle_, utf16.data(), static_cast<DWORD>(utf16.size()), &written, nullptr);
    }
    pending_.erase(0, complete);
  }

  // Every LF that does not follow a CR goes out as CR LF.
  std::string with_crlf(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes) {
      if (c == '\n' && !after_cr_) text += '\r';
      text += c;
      after_cr_ = c == '\r';
    }
    return text;
  }

  HANDLE handle_;
  bool console_;
  bool buffered_;
  CRITICAL_SECTION lock_;
  std::string buffer_;
  std::string pending_;
  bool after_cr_ = false;
};

class WindowsConsole final : public Console {
 public:
  WindowsConsole()
      : out_(STD_OUTPUT_HANDLE, true),
        err_(STD_ERROR_HANDLE, false),
        in_(::GetStdHandle(STD_INPUT_HANDLE)),
        input_is_console_(is_console(in_)) {}
  ~WindowsConsole() override { flush_out(); }

  void write_out(std::string_view bytes) override { out_.write(bytes); }

  void write_err(std::string_view bytes) override {
    flush_out();
    err_.write(bytes);
  }

  void flush_out() override { out_.flush(); }

  bool read_line(std::string& line) override {
    flush_out();
    return input_.take_line(line);
  }

  int read_key() override {
    flush_out();
    const int held = input_.take_held_byte();
    if (held >= 0) return held;
    if (!input_is_console_) return input_.take_byte();
    return read_console_key();
  }

  void sleep_ms(long milliseconds) override {
    flush_out();
    ::Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
  }

  // "cls" runs through the command interpreter directly, not through the
  // command runner, so nothing of it is turned into a Windows path.
  void clear_screen() override {
    if (out_.on_console()) (void)::_wsystem(L"cls");
  }

  void beep() override { ::Beep(1000, 250); }

  [[noreturn]] void end_at_signal(int status, const char* message) {
    out_.flush_at_end();
    if (message) err_.write(message);
    ::_exit(status);
  }

 private:
  // Appends what standard input has, with CR LF read as LF; false at its end.
  // A CR at the end of a chunk is held until the next byte shows whether it
  // starts a CR LF.
  bool read_more(std::string& bytes) {
    for (;;) {
      std::string chunk;
      if (!(input_is_console_ ? read_console_line(chunk) : read_file_chunk(chunk))) {
        if (!held_cr_) return false;
        held_cr_ = false;
        bytes += '\r';
        return true;
      }
      const size_t before = bytes.size();
      for (const char c : chunk) {
        if (held_cr_ && c != '\n') bytes += '\r';
        held_cr_ = c == '\r';
        if (!held_cr_) bytes += c;
      }
      if (bytes.size() > before) return true;
    }
  }

  bool read_file_chunk(std::string& chunk) {
    char bytes[4096];
    DWORD n = 0;
    // A pipe whose writer has closed fails with ERROR_BROKEN_PIPE: its end.
    if (!::ReadFile(in_, bytes, sizeof bytes, &n, nullptr) || n == 0) return false;
    chunk.assign(bytes, n);
    return true;
  }

  // One line typed at the console, as CP932. Ctrl-Z at the start of a line is
  // the console's end of input. Ctrl-C ends the read with nothing read while
  // the interrupt, on a thread of its own, ends the process: the read waits for
  // it a while rather than report the end of input.
  bool read_console_line(std::string& chunk) {
    wchar_t text[4096];
    for (int interrupted = 0; interrupted < 20; ++interrupted) {
      DWORD n = 0;
      if (!::ReadConsoleW(in_, text, 4096, &n, nullptr)) return false;
      if (n > 0) {
        chunk = utf16_to_cp932(std::wstring_view(text, n));
        return chunk[0] != '\x1a';
      }
      ::Sleep(50);
    }
    return false;
  }

  // One key press, without echo or line editing; Ctrl-C comes as code 3. A key
  // of a double-byte character gives its first CP932 byte.
  int read_console_key() {
    DWORD saved = 0;
    ::GetConsoleMode(in_, &saved);
    ::SetConsoleMode(in_, saved & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT));
    int key = -1;
    for (;;) {
      INPUT_RECORD record{};
      DWORD n = 0;
      if (!::ReadConsoleInputW(in_, &record, 1, &n) || n == 0) break;
      if (record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
      // Key releases and keys without a character (Shift, the arrows) are no keys.
      if (!event.bKeyDown || event.uChar.UnicodeChar == 0) continue;
      const wchar_t c = event.uChar.UnicodeChar;
      if (c < 0x80) {
        key = c;
      } else {
        const std::string bytes = utf16_to_cp932(std::wstring_view(&c, 1));
        key = bytes.empty() ? '?' : static_cast<unsigned char>(bytes[0]);
      }
      break;
    }
    ::SetConsoleMode(in_, saved);
    return key;
  }

  OutputStream out_;
  OutputStream err_;
  HANDLE in_;
  bool input_is_console_;
  bool held_cr_ = false;
  InputBuffer input_{[this](std::string& bytes) { return read_more(bytes); }};
};

WindowsConsole& the_console() {
  static WindowsConsole console;
  return console;
}

}  // namespace

Console& process_console() { return the_console(); }

void end_process_at_signal(int status, const char* message) noexcept { the_console().end_at_signal(status, message); }

}  // namespace orv
