// The POSIX side of working side by side: threads started once, at the first
// run that needs them, with the interrupt and termination signals blocked, so
// that these keep coming to the main thread, whose handlers write out standard
// output. Between runs the threads wait on a condition; they end with the
// process (to wake each of them only to end it would add to the end of a run).
#include "platform/parallel.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace orv {

namespace {

constexpr size_t kMostWorkers = 4;

size_t processors_available() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<size_t>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

class ThreadWorkers final : public Workers {
 public:
  explicit ThreadWorkers(size_t most) : most_(most) {}
  ThreadWorkers(const ThreadWorkers&) = delete;
  ThreadWorkers& operator=(const ThreadWorkers&) = delete;

  size_t count() const override { return most_; }

  void run(size_t n, const std::function<void(size_t)>& task) override {
    std::vector<std::exception_ptr> failures(n);
    const std::function<void(size_t)> guarded = [&task, &failures](size_t k) {
      try {
        task(k);
      } catch (...) {
        failures[k] = std::current_exception();
      }
    };
    if (n > 1) start_threads();
    const size_t helped = n > 1 ? std::min(threads_, n - 1) : 0;  // tasks 1 to helped go to threads
    if (helped > 0) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &guarded;
        helped_ = helped;
        pending_ = helped;
        ++generation_;
      }
      wake_.notify_all();
    }
    for (size_t k = 0; k < n; ++k) {
      if (k == 0 || k > helped) guarded(k);
    }
    if (helped > 0) {
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, [this] { return pending_ == 0; });
      job_ = nullptr;
    }
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
  }

 private:
  // New threads take the signal mask of the thread that starts them.
  void start_threads() {
    if (started_) return;
    started_ = true;
    sigset_t blocked;
    sigset_t before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    for (size_t k = 1; k < most_; ++k) {
      try {
        std::thread([this, k] { serve(k); }).detach();
        ++threads_;
      } catch (const std::system_error&) {
        break;  // the tasks of the threads not started run on the calling thread
      }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  // Thread k runs task k of every run that has one.
  void serve(size_t k) {
    unsigned long seen = 0;
    for (;;) {
      const std::function<void(size_t)>* job = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this, seen] { return generation_ != seen; });
        seen = generation_;
        if (k > helped_) continue;
        job = job_;
      }
      (*job)(k);
      std::lock_guard<std::mutex> lock(mutex_);
      if (--pending_ == 0) done_.notify_one();
    }
  }

  const size_t most_;
  bool started_ = false;
  size_t threads_ = 0;  // started
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(size_t)>* job_ = nullptr;
  size_t helped_ = 0;   // the tasks of the run under way that threads take
  size_t pending_ = 0;  // of those, the ones not yet ended
  unsigned long generation_ = 0;  // of the last run handed to the threads
};

}  // namespace

Workers& process_workers() {
  // Never destroyed: its threads may still wait on its condition at the end.
  static ThreadWorkers* const workers = new ThreadWorkers(std::min(processors_available(), kMostWorkers));
  return *workers;
}

}  // namespace orv
