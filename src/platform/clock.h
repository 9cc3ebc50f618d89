// The local date and time for report headers, and a millisecond tick count for
// elapsed times.
#pragma once

#include <cstdint>

namespace orv {

struct LocalTime {
  int year = 0;    // four digits
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime local_time() = 0;
  /// Milliseconds of a monotonic tick count.
  virtual std::uint64_t tick_ms() = 0;
};

Clock& system_clock();

}  // namespace orv
