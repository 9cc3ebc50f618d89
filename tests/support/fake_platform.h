// Test doubles of the platform: scripted console input with captured output, a
// runner that records command lines, a clock that stands still, and a file
// system that holds only what the test puts in it.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "services/session.h"
#include "runtime/failure.h"
#include "platform/process_exit.h"

namespace orv::test {

/// Standard input from a string, read like a pipe: lines for the scanned reads,
/// then single bytes for the keys.
class ScriptedConsole final : public Console {
 public:
  explicit ScriptedConsole(std::string input = "") : input_(std::move(input)) {}
  void write_out(std::string_view b) override { out += b; }
  void write_err(std::string_view b) override { err += b; }
  void flush_out() override { flushed = out.size(); }
  bool read_line(std::string& line) override {
    if (position_ >= input_.size()) return false;
    const size_t end = input_.find('\n', position_);
    const size_t stop = end == std::string::npos ? input_.size() : end + 1;
    line = input_.substr(position_, stop - position_);
    position_ = stop;
    return true;
  }
  int read_key() override {
    return position_ < input_.size() ? static_cast<unsigned char>(input_[position_++]) : -1;
  }
  void sleep_ms(long ms) override { slept_ms += ms; }
  void clear_screen() override { ++screens_cleared; }
  void beep() override { err += "\a"; }

  void feed(const std::string& more) { input_ += more; }
  std::string unread() const { return input_.substr(position_); }

  std::string out;
  std::string err;
  size_t flushed = 0;  // how much of `out` an explicit flush_out had written out
  long slept_ms = 0;
  int screens_cleared = 0;

 private:
  std::string input_;
  size_t position_ = 0;
};

class RecordingRunner final : public CommandRunner {
 public:
  void run(const std::string& command_line) override { commands.push_back(command_line); }
  std::vector<std::string> commands;
};

class FixedClock final : public Clock {
 public:
  LocalTime local_time() override { return now; }
  std::uint64_t tick_ms() override { return ticks += step_ms; }
  LocalTime now{2009, 3, 1, 9, 5, 30};
  std::uint64_t ticks = 1000;
  std::uint64_t step_ms = 0;  // added at every reading
};

/// The file system as the test sets it up. A path that the test added answers as
/// its kind says. Of the rest, only the test's own files are looked up on the
/// disk: relative paths (a test that uses them works in its own temporary
/// directory) and paths in a TempDir. Everything else of the host, the desktop
/// dialogs in /usr/bin among it, is absent, and no command is on the PATH unless
/// added, so no test depends on what the machine has installed.
class FakeFileSystem final : public FileSystem {
 public:
  enum class Kind { kMissing, kFile, kDirectory, kUnreadableFile, kSpecialFile /* a device or a pipe */ };
  void add(const std::string& path, Kind kind = Kind::kFile) { paths[path] = kind; }

  bool path_exists(const std::string& path) override;
  bool path_readable(const std::string& path) override;
  bool regular_file(const std::string& path) override;
  bool command_on_path(std::string_view name) override { return commands.count(std::string(name)) != 0; }

  std::map<std::string, Kind> paths;
  std::set<std::string> commands;  // found on the PATH

 private:
  const Kind* added(const std::string& path) const;
  static bool on_disk(const std::string& path);
};

/// A session on fakes, with the run settings of a start in menu mode. Warnings
/// that the session prints land in `console.err`. Its tables are formatted by
/// the calling thread alone unless `workers` says otherwise.
struct FakeSession {
  explicit FakeSession(std::string input = "", Workers& workers = lone_worker());
  ScriptedConsole console;
  RecordingRunner runner;
  FixedClock clock;
  FakeFileSystem files;
  Session s;
};

/// Status of the ProcessExit that `action` ends with; fails the test when it returns.
int exit_status_of(const std::function<void()>& action);

/// Message of the RuntimeFailure that `action` ends with ("" when none).
std::string failure_of(const std::function<void()>& action);

/// The whole report of the RuntimeFailure that `action` ends with ("" when none).
std::string failure_report_of(const std::function<void()>& action);

}  // namespace orv::test
