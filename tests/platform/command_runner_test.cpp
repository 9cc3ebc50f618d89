// quote_argument: a path as one argument of a shell command line, whatever bytes
// it holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/command_runner.h"

namespace orv {
namespace {

// What /bin/sh makes of `word` as the argument of printf: the bytes that a
// command given the quoted path would receive.
std::string shell_argument(const std::string& word) {
  const std::string line = "printf '%s' " + word;
  std::FILE* pipe = ::popen(line.c_str(), "r");
  std::string text;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

// Shows that the quoted form of a path reaches a command as that one path, byte
// for byte: blanks, quotes and command substitutions are not interpreted.
TEST(QuoteArgument, PathReachesTheCommandUnchanged) {
  struct Case {
    std::string path;
    std::string quoted;
    const char* why;
  } cases[] = {
      {"out/flow101.out", "'out/flow101.out'", "a plain path"},
      {"my net.dat", "'my net.dat'", "a blank does not split it"},
      {"it's.dat", "'it'\\''s.dat'", "an embedded single quote is closed, escaped and reopened"},
      {"a \"b\".dat", "'a \"b\".dat'", "double quotes stay as they are"},
      {"$(echo injected).dat", "'$(echo injected).dat'", "a command substitution is not run"},
      {"`echo injected`;rm -f x", "'`echo injected`;rm -f x'", "backquotes and a semicolon are not run"},
      {"", "''", "an empty path is still one argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(quote_argument(c.path), c.quoted);
    EXPECT_EQ(shell_argument(quote_argument(c.path)), c.path);
  }
}

}  // namespace
}  // namespace orv
