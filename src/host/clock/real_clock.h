// The host clock on real time: the host's steady clock on the machine's timeline
// (host/clock/real_time.h). It holds no state of its own but the tie, so both threads of
// the window may share one.
#pragma once

#include "host/clock/host_clock.h"
#include "host/clock/real_time.h"

namespace marquee {

class RealClock : public HostClock {
 public:
  // The machine time `origin` is the real time now.
  explicit RealClock(Nanos origin) : timeline_(origin) {}

  Nanos Now() const override { return timeline_.Now(); }
  void SleepUntil(Nanos t) override { timeline_.SleepUntil(t); }
  void WaitEventsUntil(InputSource& events, Nanos t) override;

  const Timeline& timeline() const { return timeline_; }

 private:
  Timeline timeline_;
};

}  // namespace marquee
