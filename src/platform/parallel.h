// Work side by side on the processors of the machine: a few tasks started
// together and waited for together, on threads that the process keeps.
#pragma once

#include <cstddef>
#include <functional>

namespace orv {

/// Threads that run the tasks of one call side by side.
class Workers {
 public:
  virtual ~Workers() = default;
  /// How many tasks run at once, the calling thread's included; 1 when it works alone.
  virtual size_t count() const = 0;
  /// Runs task(0), ..., task(n - 1), task 0 on the calling thread, and returns
  /// when every task has ended; tasks beyond count() run on the calling thread
  /// too, after its own. When tasks throw, the exception of the first of them in
  /// task order is thrown here, after all have ended. The other threads take no
  /// interrupt or termination signal: it comes to the calling thread, as when it
  /// works alone. Called from one thread at a time.
  virtual void run(size_t n, const std::function<void(size_t)>& task) = 0;
  /// Readies the threads for runs to come, without waiting for them: a caller
  /// that knows a large table is near starts them while it does other work.
  virtual void prepare() {}
};

/// The workers of the process: up to four of the processors it may run on, the
/// calling thread's included. Their threads start at prepare() or at the first
/// run of more than one task, and wait between runs; a run takes the threads
/// that are ready when it begins, and leaves the tasks of the others, and of a
/// thread that could not be started, to the calling thread.
Workers& process_workers();

/// The calling thread alone (count() is 1): every task in turn, in task order.
Workers& lone_worker();

}  // namespace orv
