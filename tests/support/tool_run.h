// Running the built orvelcalc in a fresh temporary directory with piped standard
// input, and comparing its text files line by line.
#pragma once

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
/// machine is found.
ToolRun run_tool(const TempDir& dir, const std::vector<std::string>& args, const std::string& input = "");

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
