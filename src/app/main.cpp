// Process start of orvelcalc: the standard descriptors made safe, floating-point
// exceptions masked, signal handlers, the 1-based argument list, then the main
// routine; every road ends the process.
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "app/process_end.h"
#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

// The signal ends write out what standard output holds before they end the
// process (end_process_at_signal is async-signal-safe), so text printed before
// the signal is kept, and kept before the signal's message.
void on_floating_point_signal(int) { orv::end_process_at_signal(-2, "Floating point execption\n"); }

void on_interrupt(int) { orv::end_process_at_signal(1, nullptr); }

void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);  // one end at a time
  action.sa_flags = 0;          // no SA_RESTART: a write blocked at the signal returns, so the end comes
  sigaction(signal, &action, nullptr);
}

// Started with a standard descriptor closed, the next file opened would take it,
// and console text would land inside the echo file or a report. Descriptors are
// taken lowest first, so /dev/null opens on the one that is closed.
void open_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) (void)::open("/dev/null", O_RDWR);
  }
}

}  // namespace

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
  // A division by zero in the calculations gives an infinity, not a trap.
  std::fenv_t environment;
  std::feholdexcept(&environment);
  handle(SIGFPE, on_floating_point_signal);
  handle(SIGINT, on_interrupt);
  handle(SIGTERM, on_interrupt);
  // A file grown past the size limit fails its write, which the writer reports,
  // instead of killing the process.
  ::signal(SIGXFSZ, SIG_IGN);
#ifdef M_MMAP_THRESHOLD
  // The model's tables grow by doubling while a file is read. Above glibc's
  // mmap threshold every regrowth would map fresh pages, each a page fault at
  // its first touch, and unmap the block before; from the heap, the freed blocks
  // serve the next tables (loading 100 000 nodes takes a third fewer faults).
  // Blocks of 64 MiB and more, a dense matrix of 2000 nodes, are still mapped.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
#endif

  orv::Session session(orv::process_console(), orv::shell_runner(), orv::system_clock(), orv::host_file_system());
  return orv::run_to_end(session, [&] { orv::main_program(session, std::vector<std::string>(argv, argv + argc)); });
}
