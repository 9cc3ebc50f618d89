// The process start on POSIX: the standard descriptors made safe, the signal
// handlers, the allocator's mapping threshold.
#include "platform/process_start.h"

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/console.h"

namespace orv {

namespace {

// The signal ends write out what standard output holds before they end the
// process (end_process_at_signal is async-signal-safe), so text printed before
// the signal is kept, and kept before the signal's message.
void on_floating_point_signal(int) { end_process_at_signal(-2, "Floating point execption\n"); }

void on_interrupt(int) { end_process_at_signal(1, nullptr); }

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

// A run on a network of ten thousand nodes touches some 12 MiB of heap. Each
// first touch of a 4 KiB page is a fault, and on a virtual machine a fault costs
// 10 to 30 microseconds: more than the whole factorization. The heap is therefore
// grown in one step of kHeapReserve (address space only; a page costs memory when
// it is first touched), kept when blocks are freed, and marked for transparent
// huge pages, so that one fault maps 2 MiB. A huge page must lie whole on a
// 2 MiB boundary and be untouched when the advice is given: the break is first
// moved up to the next boundary (glibc's allocator takes a break moved by
// another as a gap in its heap), and the first 2 MiB of the grown heap, whose
// first page the allocator writes as it grows it, are held by a block that is
// never used, so that the tool's blocks all come from huge pages. Where the
// kernel has no huge pages the advice is ignored and the pages stay 4 KiB. The
// sanitizers' allocators have their own heap: nothing is done there.
void prefer_large_heap_pages() {
#if defined(M_TOP_PAD) && defined(M_TRIM_THRESHOLD) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
  constexpr long kHeapReserve = 64L << 20;
  constexpr uintptr_t kHugePage = 2u << 20;
  const uintptr_t first = reinterpret_cast<uintptr_t>(::sbrk(0));
  const uintptr_t from = (first + kHugePage - 1) & ~(kHugePage - 1);
  if (from > first && ::sbrk(static_cast<intptr_t>(from - first)) == reinterpret_cast<void*>(-1)) return;
  mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapReserve));
  void* volatile block = ::malloc(kHeapReserve / 2);  // the heap grown past its top, by the pad
  ::free(block);
  const uintptr_t end = reinterpret_cast<uintptr_t>(::sbrk(0));
  const uintptr_t to = end & ~(kHugePage - 1);
  const uintptr_t huge = from + kHugePage;
  if (to > huge) (void)::madvise(reinterpret_cast<void*>(huge), to - huge, MADV_HUGEPAGE);
  static void* volatile held = nullptr;  // the first 2 MiB, in 4 KiB pages: kept, never touched
  held = ::malloc(kHugePage);
  (void)held;
#endif
}

}  // namespace

void prepare_process() {
  open_closed_standard_descriptors();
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
#ifdef M_ARENA_MAX
  // Every thread allocates from the one heap, the one on huge pages: a worker's
  // own arena would take its memory in fresh 4 KiB pages, a fault each.
  mallopt(M_ARENA_MAX, 1);
#endif
  prefer_large_heap_pages();
}

}  // namespace orv
