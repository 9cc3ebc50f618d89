// The wall time of whole runs of a command, without the start-up of a shell
// around it: the command is started by posix_spawn and waited for, REPEAT times,
// its standard streams on /dev/null (the record format echoes every record on
// standard output: written to a file, the echo would be timed twice).
//
//   wall_time REPEAT COMMAND [ARGUMENTS...]
//
// Prints "median-ms least-ms" on standard output; the status is that of the
// last run (127 when the command does not start).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wall_time REPEAT COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  const int repeat = std::max(1, std::atoi(argv[1]));
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  std::vector<double> ms;
  int status = 0;
  for (int r = 0; r < repeat; ++r) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[2], &files, nullptr, argv + 2, environ) != 0) return 127;
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0) {
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%.1f %.1f\n", ms[ms.size() / 2], ms.front());
  return status;
}
