// Real time for the machine's clock: machine time is the host's monotonic time since an
// origin, and a wait sleeps to an absolute deadline, so that nothing drifts inside a
// run of waits. Used by the window and by the timing benchmarks.
#pragma once

#include <ctime>

#include "machine/types.h"

namespace marquee {

class RealTime {
 public:
  RealTime();
  // Nanoseconds since the origin.
  Nanos Now() const;
  // Sleeps until Now() >= deadline (returns at once for a past deadline).
  void SleepUntil(Nanos deadline) const;

 private:
  timespec origin_{};
};

}  // namespace marquee
