// The calling thread working alone, on every platform.
#include <exception>

#include "platform/parallel.h"

namespace orv {

namespace {

class LoneWorker final : public Workers {
 public:
  size_t count() const override { return 1; }
  // Every task runs even after one throws; only the first exception in task order is kept, and it
  // is rethrown once all have ended.
  void run(size_t n, const std::function<void(size_t)>& task) override {
    std::exception_ptr first;
    for (size_t k = 0; k < n; ++k) {
      try {
        task(k);
      } catch (...) {
        if (!first) first = std::current_exception();
      }
    }
    if (first) std::rethrow_exception(first);
  }
};

}  // namespace

Workers& lone_worker() {
  // One worker for the whole process, built on the first call.
  static LoneWorker worker;
  return worker;
}

}  // namespace orv
