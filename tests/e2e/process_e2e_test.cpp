// The process start: signal statuses and messages, the interrupt key, and the
// console's UTF-8 conversion on a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/tool_run.h"

namespace orv::test {
namespace {

// Starts the menu with standard input on a pipe that stays open, sends `signal`
// once the menu waits, and gives the exit status and standard error.
std::pair<int, std::string> signal_menu(int signal) {
  TempDir dir;
  int input[2];
  EXPECT_EQ(pipe(input), 0);
  const std::string err_path = dir.file(".stderr"), out_path = dir.file(".stdout");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(120);
    dup2(input[0], 0);
    close(input[1]);
    if (!freopen(out_path.c_str(), "w", stdout)) _exit(122);
    if (!freopen(err_path.c_str(), "w", stderr)) _exit(122);
    execl(ORVELCALC_BIN, ORVELCALC_BIN, static_cast<char*>(nullptr));
    _exit(121);
  }
  close(input[0]);
  // The menu is drawn after the handlers are installed.
  for (int i = 0; i < 500 && read_file(out_path).empty(); ++i) usleep(10 * 1000);
  kill(pid, signal);
  int status = 0;
  waitpid(pid, &status, 0);
  close(input[1]);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), read_file(err_path)};
}

// Shows that SIGINT and SIGTERM end with status 1 and SIGFPE with its message and -2.
TEST(ProcessEndToEnd, SignalStatuses) {
  EXPECT_EQ(signal_menu(SIGINT).first, 1);
  EXPECT_EQ(signal_menu(SIGTERM).first, 1);
  const auto [status, err] = signal_menu(SIGFPE);
  EXPECT_EQ(status, 254);
  EXPECT_EQ(err, "Floating point execption\n");
}

// Shows that a file grown past the file-size limit fails its write instead of
// killing the run with SIGXFSZ.
TEST(ProcessEndToEnd, FileSizeLimitDoesNotKillTheRun) {
  TempDir dir;
  dir.write("ring12.dat", example("ring12.dat"));  // its echo file is larger than the limit
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(120);
    const rlimit limit{512, 512};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1), dup2(null, 2);
    execl(ORVELCALC_BIN, ORVELCALC_BIN, "ring12.dat", "7", "1", "0", "0", "0", static_cast<char*>(nullptr));
    _exit(121);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status));
}

// Shows that the interrupt key at a key-waiting pause ends the program with status 1.
TEST(ProcessEndToEnd, InterruptKeyAtThePause) {
  TempDir dir;
  dir.write("net.dat", "B 1 10 20 1 0 0.1 L1\n");
  dir.write("getfile", "net.dat\n");
  const ToolRun run = run_tool(dir, {}, "V\n\x03S\n");
  EXPECT_EQ(run.status, 1);
}

// Shows that on a UTF-8 terminal the CP932 texts reach the screen as UTF-8.
TEST(ProcessEndToEnd, TerminalOutputIsConvertedToUtf8) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(ORVELCALC_BIN, ORVELCALC_BIN, "one-argument", static_cast<char*>(nullptr));
    _exit(121);
  }
  std::string screen;
  char buffer[512];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    screen.append(buffer, static_cast<size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  // "引数が違います" in UTF-8 bytes (the test's own literals are CP932).
  EXPECT_NE(screen.find("\xe5\xbc\x95\xe6\x95\xb0\xe3\x81\x8c\xe9\x81\x95\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99"),
            std::string::npos);
  EXPECT_EQ(screen.find("引数が違います"), std::string::npos);
}

}  // namespace
}  // namespace orv::test
