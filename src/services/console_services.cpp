// Console dialogue and report frame services.
#include "services/console_services.h"

#include <functional>

#include "runtime/failure.h"
#include "runtime/text.h"
#include "platform/process_exit.h"

namespace orv {

namespace {

// Key code that ends the process with status 1, in read_entry when `interrupt_ends` is set and in
// the key-waiting form of pause_message.
constexpr int kInterruptKey = 3;
// Cap on the entry's length: once 1023 characters are held, further accepted keys are neither
// added nor echoed.
constexpr size_t kMaxEntry = 1023;
// The rule of 65 slashes that opens and closes the report header.
const std::string kRule(65, '/');

// The key-by-key entry of the three number prompts.
std::string read_entry(Session& s, std::string_view accepted, bool interrupt_ends) {
  std::string entry;
  for (;;) {
    const int key = s.console.read_key();
    // A negative key (end of input) ends the entry like Enter, so the "\r\n" below is still
    // printed and whatever was typed is returned.
    if (key < 0 || key == '\r' || key == '\n') break;
    if (key == kInterruptKey && interrupt_ends) end_process(1);
    // Backspace and DEL remove the last character and erase it on screen with backspace, blank,
    // backspace; on an empty entry nothing is echoed.
    if (key == 8 || key == 127) {
      if (!entry.empty()) {
        entry.pop_back();
        s.out("\b \b");
      }
      continue;
    }
    // Keys outside `accepted` are dropped silently, so typing "12a3" gives "123"; only keys below
    // 128 are looked up in the set.
    if (key < 128 && accepted.find(static_cast<char>(key)) != std::string_view::npos &&
        entry.size() < kMaxEntry) {
      entry += static_cast<char>(key);
      s.out(std::string_view(&entry.back(), 1));
    }
  }
  s.out("\r\n");
  return entry;
}

constexpr std::string_view kIntegerKeys = "0123456789-";
constexpr std::string_view kRealKeys = "0123456789-.Ee";

// Shared core of scan_input and scan_file: `rest` is the unread part of the
// current line, `next_line` brings the next line (false at the end of input).
ScanList scan(std::string_view format, std::string& rest,
              const std::function<bool(std::string&)>& next_line) {
  ScanList result;
  // Each '%' consumes the next character as its conversion; a '%' at the very end has none and is
  // ignored, and conversions other than 's' and 'd' skip white space but store nothing.
  for (size_t f = 0; f + 1 < format.size(); ++f) {
    if (format[f] != '%') continue;
    const char conversion = format[++f];
    // Skip white space, taking new lines as needed.
    for (;;) {
      size_t start = 0;
      while (start < rest.size() && is_white_space(rest[start])) ++start;
      rest.erase(0, start);
      if (!rest.empty()) break;
      // At the end of input the items converted so far are returned with `unmatched` still false.
      if (!next_line(rest)) return result;
    }
    if (conversion == 's') {
      size_t end = 0;
      while (end < rest.size() && !is_white_space(rest[end])) ++end;
      result.items.emplace_back(rest.substr(0, end));
      rest.erase(0, end);
    } else if (conversion == 'd') {
      size_t end = 0;
      // A sign with no digits after it counts as unmatched: for "-x", end and digits_start are
      // both 1.
      if (rest[0] == '+' || rest[0] == '-') ++end;
      const size_t digits_start = end;
      while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
      if (end == digits_start) {
        result.unmatched = true;
        rest.clear();  // the rest of the line is dropped, so a loop cannot meet it again
        return result;
      }
      // For rest "42abc" the item is 42 and "abc" stays for the next conversion.
      result.items.emplace_back(leading_integer(std::string_view(rest).substr(0, end)));
      rest.erase(0, end);
    }
  }
  return result;
}

}  // namespace

void clear_screen(Session& s) { s.console.clear_screen(); }

void write_report_header(Session& s, OutputFile& report, std::string_view title) {
  // One clock reading, so the date and time fields agree with each other.
  const LocalTime dt = s.clock.local_time();
  report.write(kRule + "\n");
  report.print(" %s  ORVELLA  Ver %s  %s\n", {title, s.settings.mVer, s.settings.mMODE});
  report.write("\n");
  report.print("       作成日時：%g年%g月%g日%g時%g分\n",
               {double(dt.year), double(dt.month), double(dt.day), double(dt.hour), double(dt.minute)});
  report.write("\n");
  report.write(std::string(17, ' ') + "url:" + kWebPageAddress + "index.html\n");
  report.write(kRule + "\n");
}

void write_elapsed_time(Session& s, OutputFile& report) {
  report.print("\n演算時間：%7.0f秒\n", {elapsed_seconds(s)});
}

void start_timer(Session& s) { s.timer_start_ms = s.clock.tick_ms(); }

double elapsed_seconds(Session& s) {
  // Millisecond ticks are turned into seconds: a difference of 1500 gives 1.5.
  return static_cast<double>(s.clock.tick_ms() - s.timer_start_ms) * 0.001;
}

std::int32_t read_number(Session& s, std::string_view label) {
  s.out("%s = ", {label});
  const std::string entry = read_entry(s, kIntegerKeys, true);
  return entry.empty() ? 0 : leading_integer(entry);
}

std::int32_t edit_number(Session& s, std::int32_t default_value, std::string_view label) {
  s.out("%s = %d ----> ", {label, default_value});
  const std::string entry = read_entry(s, kIntegerKeys, true);
  // Enter alone keeps the default; any digits typed replace it.
  return entry.empty() ? default_value : leading_integer(entry);
}

double read_real_number(Session& s, std::string_view label) {
  s.out("%s = ", {label});
  // Interrupt is off here, and key 3 is not in kRealKeys, so that key is simply dropped.
  const std::string entry = read_entry(s, kRealKeys, false);
  return entry.empty() ? 0.0 : leading_real(entry);
}

const std::string& ScanList::word(size_t i, std::string_view name) const {
  // Index 0, an index past the end, and an element of the other type all fail alike, reporting the
  // range 1 to size.
  if (i < 1 || i > items.size() || !std::holds_alternative<std::string>(items[i - 1])) {
    runtime_failure(msg::kIndexOutOfRange, "element " + std::to_string(i) + " of " + std::string(name),
                    {{std::string(name), 1, static_cast<long>(items.size())}});
  }
  return std::get<std::string>(items[i - 1]);
}

std::int32_t ScanList::integer(size_t i, std::string_view name) const {
  if (i < 1 || i > items.size() || !std::holds_alternative<std::int32_t>(items[i - 1])) {
    runtime_failure(msg::kIndexOutOfRange, "element " + std::to_string(i) + " of " + std::string(name),
                    {{std::string(name), 1, static_cast<long>(items.size())}});
  }
  return std::get<std::int32_t>(items[i - 1]);
}

ScanList scan_input(Session& s, std::string_view format) {
  // The session's scan_rest carries the unread part of the line from one scan_input call to the
  // next.
  ScanList result = scan(format, s.scan_rest, [&s](std::string& line) { return s.console.read_line(line); });
  if (result.unmatched) s.warn(msg::kNotMatched);
  return result;
}

ScanList scan_file(TextLines& file, std::string_view format) {
  // The leftover of the file's line is local, so it is lost when the call returns.
  std::string rest;
  return scan(format, rest, [&file](std::string& line) { return file.next(line); });
}

void pause_message(Session& s, std::optional<std::string_view> message, double seconds) {
  // The timed form reads no key; an empty or absent message just sleeps.
  if (seconds != 0.0) {
    if (message && !message->empty()) s.err(*message);
    s.console.sleep_ms(static_cast<long>(seconds * 1000.0));
    return;
  }
  // Only an absent message gets the default text; an empty one shows nothing but still waits for a
  // key.
  const std::string_view text = message ? *message : "Please hit any key to continue !!";
  if (!text.empty()) s.err(text);
  const int key = s.console.read_key();
  // The message is erased before the interrupt key is acted on.
  if (!text.empty()) s.err("\r" + std::string(text.size(), ' ') + "\r");
  if (key == kInterruptKey) end_process(1);
}

std::string number_text(std::int32_t value) { return format("%d", {value}); }

std::string real_text(double value) { return format("%G", {value}); }

}  // namespace orv
