// The Windows clock: the local time of the system, and the milliseconds since
// the system started.
#include "platform/clock.h"

#include <windows.h>

namespace orv {

namespace {

class SystemClock final : public Clock {
 public:
  LocalTime local_time() override {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  }
  std::uint64_t tick_ms() override { return ::GetTickCount64(); }
};

}  // namespace

Clock& system_clock() {
  static SystemClock clock;
  return clock;
}

}  // namespace orv
