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
    if (n > 1) prepare();
    size_t helped = 0;  // tasks 1 to helped go to threads
    if (n > 1) {
      std::lock_guard<std::mutex> lock(mutex_);
      helped = std::min(ready_, n - 1);
      if (helped > 0) {
        job_ = &guarded;
        helped_ = helped;
        pending_ = helped;
        ++generation_;
      }
    }
    if (helped > 0) wake_.notify_all();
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

  // The calling thread starts one thread, which starts the others: each costs
  // a fraction of a millisecond that the caller need not wait for. New threads
  // take the signal mask of the thread that starts them.
  void prepare() override {
    if (started_ || most_ < 2) return;
    started_ = true;
    sigset_t blocked;
    sigset_t before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    start_thread();  // the first thread starts the rest
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

 private:
  // Starts one more thread; false when the system refuses it.
  bool start_thread() {
    try {
      std::thread([this] { serve(); }).detach();
      return true;
    } catch (const std::system_error&) {
      return false;  // its tasks run on the calling thread
    }
  }

  // A thread counts itself ready under the lock, so that a run either counts it
  // and is seen by it, or does neither; the k-th thread ready runs task k of
  // every run that has one.
  void serve() {
    size_t k = 0;
    unsigned long seen = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      k = ++ready_;
      seen = generation_;
    }
    if (k == 1) {
      for (size_t more = 2; more < most_ && start_thread(); ++more) {
      }
    }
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
  size_t ready_ = 0;  // threads waiting for runs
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
