// The outside command runner on POSIX: /bin/sh -c with the line as given.
#include "platform/command_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace orv {

namespace {

class ShellRunner final : public CommandRunner {
 public:
  void run(const std::string& command_line) override {
    // The command writes on the same standard output: what the tool printed
    // goes first.
    process_console().flush_out();
    const pid_t pid = ::fork();
    if (pid < 0) return;
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", command_line.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
};

}  // namespace

CommandRunner& shell_runner() {
  static ShellRunner runner;
  return runner;
}

std::string quote_argument(std::string_view path) {
  std::string quoted = "'";
  for (const char c : path) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace orv
