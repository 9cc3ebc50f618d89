// The Windows side of working side by side: a thread of the system for each
// task but the first, for the run. (The console's interrupt keys are handled on
// a thread of their own on Windows, so no signal mask is needed.)
#include "platform/parallel.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace orv {

namespace {

constexpr size_t kMostWorkers = 4;

struct Started {
  const std::function<void(size_t)>* task;
  size_t index;
  std::exception_ptr failure;
};

DWORD WINAPI run_started(LPVOID parameter) {
  Started& started = *static_cast<Started*>(parameter);
  try {
    (*started.task)(started.index);
  } catch (...) {
    started.failure = std::current_exception();
  }
  return 0;
}

class SystemThreadWorkers final : public Workers {
 public:
  explicit SystemThreadWorkers(size_t most) : most_(most) {}
  size_t count() const override { return most_; }

  void run(size_t n, const std::function<void(size_t)>& task) override {
    std::vector<Started> tasks(n);
    for (size_t k = 0; k < n; ++k) tasks[k] = Started{&task, k, nullptr};
    std::vector<HANDLE> threads;
    std::vector<size_t> alone;  // the tasks that the calling thread runs after its own
    for (size_t k = 1; k < n; ++k) {
      HANDLE thread = k < most_ ? ::CreateThread(nullptr, 0, run_started, &tasks[k], 0, nullptr) : nullptr;
      if (thread != nullptr) {
        threads.push_back(thread);
      } else {
        alone.push_back(k);
      }
    }
    if (n > 0) run_started(&tasks[0]);
    for (size_t k : alone) run_started(&tasks[k]);
    for (HANDLE thread : threads) {
      ::WaitForSingleObject(thread, INFINITE);
      ::CloseHandle(thread);
    }
    for (const Started& started : tasks) {
      if (started.failure) std::rethrow_exception(started.failure);
    }
  }

 private:
  const size_t most_;
};

size_t processors_available() {
  SYSTEM_INFO info{};
  ::GetSystemInfo(&info);
  return std::max<size_t>(info.dwNumberOfProcessors, 1);
}

}  // namespace

Workers& process_workers() {
  static SystemThreadWorkers workers(std::min(processors_available(), kMostWorkers));
  return workers;
}

}  // namespace orv
