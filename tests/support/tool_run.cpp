/*
 * Runs the built tool as a child process inside a TempDir. run_tool sends standard input, output
 * and error through files and reads them back after waiting for the child. RunningTool keeps the
 * child alive on a pipe, a pseudo-terminal or a file, so a test can send keys and read output as
 * they come. Both build a ToolEnvironment before forking, so the child sees a PATH that holds only
 * the linked commands. The remaining helpers normalise report text and report the first line where
 * two texts differ.
 */
#include "support/tool_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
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

// Every TempDir is "orvelcalc-" plus six characters under the system's temporary directory.
std::string TempDir::prefix() { return (std::filesystem::temp_directory_path() / "orvelcalc-").string(); }

TempDir::TempDir() {
  std::string pattern = prefix() + "XXXXXX";
  // mkdtemp rewrites the six X characters in place, which is why the pattern is a mutable string
  // and its own buffer is passed.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Owner permissions are added first, so a test that made the directory unreadable or unwritable
  // does not stop remove_all. The error_code overloads keep the destructor from throwing.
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
  // A static object, so the whole test process shares one folder, made on the first call and
  // removed by TempDir's destructor at exit.
  static const TempDir bin;
  // Runs once. For each name, only the first PATH folder holding an executable file of that name
  // gets a link, and a name found nowhere gets none. When PATH is unset, "/usr/bin:/bin" is
  // searched.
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

// The environment of the tool's runs: the PATH of tool_path() and the `extra`
// settings ("NAME=value"), the rest as the tests have it. Made before a fork, so
// the child only executes.
struct ToolEnvironment {
  explicit ToolEnvironment(std::vector<std::string> extra = {}) : entries(std::move(extra)) {
    entries.push_back("PATH=" + tool_path());
    // own counts the given settings plus PATH. An inherited entry whose name matches any of them
    // is left out, so the given value wins.
    const size_t own = entries.size();
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      // The name keeps its "=", so "PATH=" does not match "PATHEXT=…". For example, "LC_ALL=en_US"
      // yields "LC_ALL=" and is dropped when "LC_ALL=C" is given.
      const std::string_view name = entry.substr(0, entry.find('=') + 1);
      bool replaced = false;
      for (size_t k = 0; k < own; ++k) replaced = replaced || entries[k].rfind(name, 0) == 0;
      if (!replaced) entries.emplace_back(entry);
    }
    // The pointers are taken only after entries stops growing, because a reallocation could move
    // the characters of short strings.
    for (std::string& e : entries) pointers.push_back(e.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> entries;
  std::vector<char*> pointers;
};

// Copies give execve mutable char* without casting. Exit code 121 marks an execve that failed,
// apart from 120 for a failed chdir.
[[noreturn]] void exec_tool(const std::vector<std::string>& args, const ToolEnvironment& environment) {
  std::vector<char*> argv;
  std::string program = ORVELCALC_BIN;
  argv.push_back(program.data());
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execve(program.c_str(), argv.data(), environment.pointers.data());
  ::_exit(121);
}

// Follows the shell's convention: a signal gives 128 plus its number, so SIGKILL gives 137. Only
// the low eight bits of an exit code survive, so exit(-1) gives 255.
int shell_status(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

}  // namespace

ToolRun run_tool(const TempDir& dir, const std::vector<std::string>& args, const std::string& input,
                 const std::vector<int>& closed) {
  // The dot-named files live in the run's directory and are unlinked once they have been read.
  const std::string in_path = dir.file(".stdin"), out_path = dir.file(".stdout"), err_path = dir.file(".stderr");
  write_file(in_path, input);
  const ToolEnvironment environment;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    // The original descriptors are closed after dup2, so only 0, 1 and 2 refer to the files.
    for (const int fd : {in, out, err}) ::close(fd);
    // This runs after the redirection, so a listed descriptor is closed even though dup2 has just
    // opened it.
    for (const int fd : closed) ::close(fd);
    exec_tool(args, environment);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ToolRun run;
  run.status = shell_status(status);
  // Read only after waitpid, so each file holds everything the tool wrote.
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  ::unlink(in_path.c_str()), ::unlink(out_path.c_str()), ::unlink(err_path.c_str());
  return run;
}

RunningTool::RunningTool(const TempDir& dir, const std::vector<std::string>& args, Output output, bool yielding)
    : kind_(output), file_(dir.file(".output")) {
  // Only the terminal run gets LC_ALL=C. The pipe and file runs keep the tests' locale.
  const ToolEnvironment environment(kind_ == Output::kTerminal ? std::vector<std::string>{"LC_ALL=C"}
                                                              : std::vector<std::string>{});
  if (kind_ == Output::kTerminal) {
    termios raw{};
    ::cfmakeraw(&raw);
    int master = -1;
    pid_ = ::forkpty(&master, nullptr, &raw, nullptr);
    if (pid_ == 0) {
      if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
      exec_tool(args, environment);
    }
    // One master descriptor serves both directions, so the destructor closes it only once.
    input_ = output_fd_ = master;
    return;
  }
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
    // A failure of setpriority is ignored, and the run goes on at its usual priority.
    if (yielding) (void)::setpriority(PRIO_PROCESS, 0, 19);
    // In kFile mode, the child opens the output file itself, and standard output and error share
    // it. The out pipe then only carries its end-of-file.
    const int target = kind_ == Output::kFile ? ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : out[1];
    ::dup2(in[0], 0), ::dup2(target, 1), ::dup2(target, 2);
    for (const int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    if (target != out[1]) ::close(target);
    exec_tool(args, environment);
  }
  ::close(in[0]), ::close(out[1]);
  input_ = in[1];
  output_fd_ = out[0];
}

RunningTool::~RunningTool() {
  // waitpid after SIGKILL reaps the child, so no zombie is left behind.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // When input_ and output_fd_ are the same terminal master, it is closed only once, through
  // output_fd_.
  if (input_ >= 0 && input_ != output_fd_) ::close(input_);
  if (output_fd_ >= 0) ::close(output_fd_);
}

bool RunningTool::read_once(int timeout_ms) {
  // File output has no descriptor to poll. Each call sleeps, then rereads the whole file into
  // output_, and reports true while the child has not been reaped.
  if (kind_ == Output::kFile) {
    if (timeout_ms > 0) ::usleep(static_cast<useconds_t>(timeout_ms) * 1000);
    output_ = read_file(file_);
    return pid_ > 0;
  }
  pollfd ready{output_fd_, POLLIN, 0};
  // A timeout or a poll error counts as "not ended". A timeout of -1 blocks until data or
  // end-of-file arrives.
  if (::poll(&ready, 1, timeout_ms) <= 0) return true;
  char buffer[4096];
  const ssize_t n = ::read(output_fd_, buffer, sizeof buffer);
  if (n <= 0) return false;  // a terminal's master reads EIO once the tool has gone
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

void RunningTool::read_available(int timeout_ms) { read_once(timeout_ms); }

// Reads in 10 ms slices until the deadline. It also returns false when the output ends without the
// text.
bool RunningTool::wait_for(const std::string& text, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (output_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline || !read_once(10)) return false;
  }
  return true;
}

void RunningTool::send(const std::string& keys) {
  // A partial write is treated as a failure.
  if (::write(input_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("send failed");
  }
}

void RunningTool::signal(int signal_number) { ::kill(pid_, signal_number); }

// Checks every millisecond. Reaping here stores the status and sets pid_ to -1, so finish and the
// destructor do not wait again.
bool RunningTool::ended_within(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (pid_ > 0) {
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
      pid_ = -1;
    } else if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    } else {
      ::usleep(1000);
    }
  }
  return true;
}

bool RunningTool::blocked_on_full_output_within(int timeout_ms) {
  // Capacity comes from F_GETPIPE_SZ, so this applies only to pipe output. With 65536 bytes,
  // "full" means more than 61440 unread bytes.
  const int capacity = ::fcntl(output_fd_, F_GETPIPE_SZ);
  const std::string stat_path = "/proc/" + std::to_string(pid_) + "/stat";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (int asleep = 0; asleep < 5;) {  // five looks in a row: not a passing sleep
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ::usleep(10 * 1000);
    int held = 0;
    // The state letter comes after the last ')', since the process name itself may contain ')' or
    // spaces. "S" means an interruptible sleep.
    const std::string stat = read_file(stat_path);  // "pid (name) state ..."
    const size_t name_end = stat.rfind(')');
    const bool sleeping = name_end != std::string::npos && stat.compare(name_end, 3, ") S") == 0;
    const bool full = ::ioctl(output_fd_, FIONREAD, &held) == 0 && held > capacity - 4096;
    // Any look that is not both asleep and full resets the count to zero.
    asleep = sleeping && full ? asleep + 1 : 0;
  }
  return true;
}

int RunningTool::finish() {
  // Closing the input gives the tool end-of-input. A terminal is left open because its master also
  // carries the output.
  if (kind_ != Output::kTerminal) {
    ::close(input_);
    input_ = -1;
  }
  if (kind_ == Output::kFile) {
    if (pid_ > 0) ::waitpid(pid_, &status_, 0);
    pid_ = -1;
    output_ = read_file(file_);
  } else {
    // Blocks until end-of-file, or EIO on a terminal, so the whole output is read before the wait.
    while (read_once(-1)) {
    }
    if (pid_ > 0) ::waitpid(pid_, &status_, 0);
    pid_ = -1;
  }
  return shell_status(status_);
}

std::string example(const std::string& name) { return read_file(std::string(ORVELCALC_EXAMPLES) + "/" + name); }

std::string mask_report_times(std::string report) {
  // The literals are CP932 bytes, like the report.
  static const std::regex created("(       作成日時：)[^\n]*");
  // The spaces before the number are folded into the mask, so a change in the number's width does
  // not change the line.
  static const std::regex elapsed("(演算時間：) *[0-9]+");
  report = std::regex_replace(report, created, "$1<time>");
  return std::regex_replace(report, elapsed, "$1<seconds>");
}

std::string ignore_zero_signs(const std::string& text) {
  // The lookahead refuses a following digit, dot or exponent. "-0.001", "-05" and "-0.000E+05"
  // fail at every backtrack, while "-0" and "-0.00" match and keep their width.
  static const std::regex negative_zero("-0(\\.0*)?(?![0-9.Ee])");
  return std::regex_replace(text, negative_zero, " 0$1");
}

void expect_same_text(const std::string& expected, const std::string& actual, const std::string& what) {
  // Equal texts return at once, without splitting them into lines.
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
  // Reached when every line matches yet the strings differ. For example, "a\n" and "a" give the
  // same lines through getline.
  ADD_FAILURE() << what << ": texts differ in their final line end";
}

}  // namespace orv::test
