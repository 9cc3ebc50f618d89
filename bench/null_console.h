// A console that prints nothing and reads nothing, for the benchmarks that run
// the tool's routines in their own process.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace orv::bench {

class NullConsole final : public Console {
 public:
  void write_out(std::string_view) override {}
  void write_err(std::string_view) override {}
  bool read_line(std::string&) override { return false; }
  int read_key() override { return -1; }
  void sleep_ms(long) override {}
  void clear_screen() override {}
  void beep() override {}
};

}  // namespace orv::bench
