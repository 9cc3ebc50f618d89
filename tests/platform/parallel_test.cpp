// The workers: every task run once, side by side, the first failure in task
// order brought back, the interrupt kept for the calling thread.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/parallel.h"

namespace orv {
namespace {

TEST(Workers, EveryTaskRunsOnceWhateverTheirNumber) {
  for (Workers* workers : {&process_workers(), &lone_worker()}) {
    const size_t count = workers->count();
    for (size_t n : {size_t{0}, size_t{1}, size_t{2}, count, count + 3}) {
      SCOPED_TRACE("workers " + std::to_string(count) + ", tasks " + std::to_string(n));
      std::vector<std::atomic<int>> runs(n);
      for (int round = 0; round < 3; ++round) workers->run(n, [&](size_t k) { ++runs[k]; });
      for (size_t k = 0; k < n; ++k) EXPECT_EQ(runs[k].load(), 3) << "task " << k;
    }
  }
}

// Shows that the tasks of one run are under way at the same time: each waits
// until all have begun, and one sees them all begun before any has ended, which
// tasks run in turn never do. A run takes the threads that are ready, so a
// machine too busy to start them at once is given a few tries.
TEST(Workers, TasksRunSideBySide) {
  Workers& workers = process_workers();
  if (workers.count() < 2) GTEST_SKIP() << "one processor";
  workers.prepare();
  const size_t n = workers.count();
  bool side_by_side = false;
  for (int attempt = 0; attempt < 5 && !side_by_side; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::atomic<size_t> begun{0};
    std::atomic<size_t> ended{0};
    std::atomic<bool> all_at_once{false};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    workers.run(n, [&](size_t) {
      ++begun;
      while (begun.load() < n && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      if (begun.load() == n && ended.load() == 0) all_at_once = true;
      ++ended;
    });
    side_by_side = all_at_once.load();
  }
  EXPECT_TRUE(side_by_side);
}

TEST(Workers, FirstFailureInTaskOrderComesBackAfterAllEnded) {
  for (Workers* workers : {&process_workers(), &lone_worker()}) {
    const size_t n = workers->count() + 2;
    std::vector<std::atomic<int>> ended(n);
    try {
      workers->run(n, [&](size_t k) {
        ended[k] = 1;
        if (k == 1 || k == n - 1) throw std::runtime_error("task " + std::to_string(k));
      });
      ADD_FAILURE() << "no failure came back";
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), "task 1");
    }
    for (size_t k = 0; k < n; ++k) EXPECT_EQ(ended[k].load(), 1) << "task " << k;
    std::atomic<int> after{0};
    workers->run(n, [&](size_t) { ++after; });
    EXPECT_EQ(after.load(), static_cast<int>(n)) << "the workers serve the next run";
  }
}

// The interrupt and termination signals end the process through the handlers
// of the main thread, which write out standard output: a task on another thread
// must not take them.
TEST(Workers, OnlyTheCallingThreadTakesTheInterrupt) {
  Workers& workers = process_workers();
  const size_t n = workers.count();
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<int> blocked(n, -1);  // 1: SIGINT and SIGTERM blocked, 0: neither
  std::vector<char> on_caller(n);  // not vector<bool>: its bits share words between the threads
  workers.run(n, [&](size_t k) {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    const int interrupt = sigismember(&mask, SIGINT), termination = sigismember(&mask, SIGTERM);
    blocked[k] = interrupt == termination ? interrupt : -1;
    on_caller[k] = std::this_thread::get_id() == caller;
  });
  for (size_t k = 0; k < n; ++k) {
    SCOPED_TRACE("task " + std::to_string(k));
    EXPECT_EQ(blocked[k], on_caller[k] ? 0 : 1);
  }
  EXPECT_TRUE(on_caller[0]);
}

}  // namespace
}  // namespace orv
