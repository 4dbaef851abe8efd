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

// Real time on a machine's timeline: the machine time `origin` was the time at the
// moment this was made. Copies keep the tie, so two threads can share one timeline.
class Timeline {
 public:
  explicit Timeline(Nanos origin) : origin_(origin) {}
  Nanos Now() const { return origin_ + real_.Now(); }
  // Sleeps until Now() >= t.
  void SleepUntil(Nanos t) const { real_.SleepUntil(t - origin_); }

 private:
  RealTime real_;
  Nanos origin_;
};

}  // namespace marquee
