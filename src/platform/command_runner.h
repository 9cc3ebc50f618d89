// Running one external command line and waiting for it; its status is not looked at.
#pragma once

#include <string>
#include <string_view>

namespace orv {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  /// Runs `command_line` through the outside command runner and waits for it.
  virtual void run(const std::string& command_line) = 0;
};

/// The real runner: `/bin/sh -c` on POSIX; on Windows the command interpreter,
/// with each '/' of the line turned into '\'.
CommandRunner& shell_runner();

/// A path as one argument of a command line: on POSIX inside single quotes, an
/// embedded single quote written as '\''; on Windows inside double quotes.
std::string quote_argument(std::string_view path);

}  // namespace orv
