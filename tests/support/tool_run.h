// Running the built orvelcalc in a fresh temporary directory with piped standard
// input, and comparing its text files line by line.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orv::test {

/// A temporary working directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  /// The start of every TempDir's path.
  static std::string prefix();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

struct ToolRun {
  int status = -1;  // as a POSIX shell sees it: -1 arrives as 255
  std::string out;
  std::string err;
};

/// Runs orvelcalc with `args` in `dir`, standard input fed from `input`. Its PATH
/// holds only cat, more, mkdir and rm, so that no converter or editor of the
/// machine is found (so in every run below). The descriptors in `closed` (0, 1, 2) are closed when it starts; what it would
/// have written there is not in the result.
ToolRun run_tool(const TempDir& dir, const std::vector<std::string>& args, const std::string& input = "",
                 const std::vector<int>& closed = {});

/// orvelcalc running in `dir` with standard output and standard error joined on
/// one pipe, one pseudo-terminal (LC_ALL=C, raw: no conversion and no line end
/// translation) or one file, so a test sees their order; input is sent as the
/// test goes (on a pipe, or the terminal). The destructor kills a run that has
/// not finished.
class RunningTool {
 public:
  enum class Output { kPipe, kTerminal, kFile };
  /// `yielding`: the tool runs at the lowest scheduling priority, so that on a
  /// busy machine the test is not left behind by the run it watches.
  RunningTool(const TempDir& dir, const std::vector<std::string>& args, Output output = Output::kPipe,
              bool yielding = false);
  ~RunningTool();
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  /// Reads the output until it holds `text`; false when `timeout_ms` pass first.
  bool wait_for(const std::string& text, int timeout_ms = 5000);
  /// Reads what output there is, waiting at most `timeout_ms` for some.
  void read_available(int timeout_ms);
  void send(const std::string& keys);
  void signal(int signal_number);
  /// True when the process has ended within `timeout_ms`; its output is not read.
  bool ended_within(int timeout_ms);
  /// True when, within `timeout_ms`, the output pipe has filled up and the tool
  /// sleeps (Linux: /proc/PID/stat), blocked on its next write; the output is not read.
  bool blocked_on_full_output_within(int timeout_ms);
  /// Ends the input, reads the output to its end and waits for the process: its
  /// exit status as a shell sees it.
  int finish();
  const std::string& output() const { return output_; }

 private:
  bool read_once(int timeout_ms);  // false at the end of the output

  pid_t pid_ = -1;
  int status_ = 0;  // the wait status once the process has ended (pid_ is then -1)
  int input_ = -1;
  int output_fd_ = -1;
  Output kind_;
  std::string file_;
  std::string output_;
};

/// A bundled example network's text.
std::string example(const std::string& name);

/// Replaces the creation-time line and the elapsed seconds of a report, the only
/// parts that vary from run to run.
std::string mask_report_times(std::string report);

/// Writes every number that rounds to zero without its sign: "-0.000" becomes
/// " 0.000" and "-0" " 0", the columns kept. A value that is zero by the
/// equations may come out of an elimination as a residue of either sign (the
/// swing node's angle is about -5e-21), so texts compared through this do not
/// depend on the order of the elimination.
std::string ignore_zero_signs(const std::string& text);

/// Fails with the first differing line when `actual` is not `expected`.
void expect_same_text(const std::string& expected, const std::string& actual, const std::string& what);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);

}  // namespace orv::test
