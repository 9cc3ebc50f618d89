#include "support/tool_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>

namespace orv::test {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string TempDir::prefix() { return (std::filesystem::temp_directory_path() / "orvelcalc-").string(); }

TempDir::TempDir() {
  std::string pattern = prefix() + "XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const { write_file(file(name), content); }
std::string TempDir::read(const std::string& name) const { return read_file(file(name)); }
bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

namespace {

// The PATH of the tool's runs: one folder that holds only the commands of the
// tool's own command lines (the output directory, the viewer, the removal of
// "getfile"), so that a converter or an editor that the machine has installed is
// never found and run on test data.
const std::string& tool_path() {
  static const TempDir bin;
  static const bool linked = [] {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    for (const char* name : {"cat", "more", "mkdir", "rm"}) {
      std::istringstream folders(path);
      for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
          std::filesystem::create_symlink(candidate, bin.file(name));
          break;
        }
      }
    }
    return true;
  }();
  (void)linked;
  return bin.path();
}

}  // namespace

ToolRun run_tool(const TempDir& dir, const std::vector<std::string>& args, const std::string& input) {
  const std::string in_path = dir.file(".stdin"), out_path = dir.file(".stdout"), err_path = dir.file(".stderr");
  write_file(in_path, input);
  std::vector<std::string> environment{"PATH=" + tool_path()};
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).rfind("PATH=", 0) != 0) environment.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    std::vector<char*> argv;
    std::string program = ORVELCALC_BIN;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(121);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ToolRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  ::unlink(in_path.c_str()), ::unlink(out_path.c_str()), ::unlink(err_path.c_str());
  return run;
}

std::string example(const std::string& name) { return read_file(std::string(ORVELCALC_EXAMPLES) + "/" + name); }

std::string mask_report_times(std::string report) {
  // The literals are CP932 bytes, like the report.
  static const std::regex created("(       作成日時：)[^\n]*");
  static const std::regex elapsed("(演算時間：) *[0-9]+");
  report = std::regex_replace(report, created, "$1<time>");
  return std::regex_replace(report, elapsed, "$1<seconds>");
}

std::string ignore_zero_signs(const std::string& text) {
  static const std::regex negative_zero("-0(\\.0*)?(?![0-9.Ee])");
  return std::regex_replace(text, negative_zero, " 0$1");
}

void expect_same_text(const std::string& expected, const std::string& actual, const std::string& what) {
  if (expected == actual) return;
  std::istringstream e(expected), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    const bool has_e = static_cast<bool>(std::getline(e, el));
    const bool has_a = static_cast<bool>(std::getline(a, al));
    if (!has_e && !has_a) break;
    if (!has_e || !has_a || el != al) {
      ADD_FAILURE() << what << ": first difference at line " << line << "\n  expected: "
                    << (has_e ? el : "<end>") << "\n  actual:   " << (has_a ? al : "<end>");
      return;
    }
  }
  ADD_FAILURE() << what << ": texts differ in their final line end";
}

}  // namespace orv::test
