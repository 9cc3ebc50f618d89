// The outside command runner on Windows: the system's command interpreter (cmd
// /c, through _wsystem), with each '/' of the line turned into '\' so that the
// tool's paths ("out/flow101.out", "./fsel") read as Windows paths.
#include "platform/command_runner.h"

#include <process.h>
#include <stdlib.h>

#include "platform/console.h"
#include "platform/encoding.h"

namespace orv {

namespace {

class InterpreterRunner final : public CommandRunner {
 public:
  void run(const std::string& command_line) override {
    std::string line = command_line;
    for (char& c : line) {
      if (c == '/') c = '\\';
    }
    // The command writes on the same standard output: what the tool printed
    // goes first. The line is CP932; the interpreter is given it in UTF-16, so
    // a Japanese path reaches it whatever the system's ANSI code page.
    process_console().flush_out();
    (void)::_wsystem(cp932_to_utf16(line).c_str());
  }
};

}  // namespace

CommandRunner& shell_runner() {
  static InterpreterRunner runner;
  return runner;
}

std::string quote_argument(std::string_view path) {
  // Inside double quotes the interpreter takes blanks, '&', '|', '<', '>' and
  // '^' as they are. No Windows file name holds a double quote: one in `path`
  // is left out, so it cannot end the quoting.
  std::string quoted = "\"";
  for (const char c : path) {
    if (c != '"') quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace orv
