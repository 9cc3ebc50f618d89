// The POSIX clock: local time from localtime_r, ticks from the steady clock.
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace orv {

namespace {

class SystemClock final : public Clock {
 public:
  LocalTime local_time() override {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour, parts.tm_min, parts.tm_sec};
  }
  std::uint64_t tick_ms() override {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

}  // namespace

Clock& system_clock() {
  static SystemClock clock;
  return clock;
}

}  // namespace orv
