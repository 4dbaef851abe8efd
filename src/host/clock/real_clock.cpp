#include "host/clock/real_clock.h"

namespace marquee {

void RealClock::WaitEventsUntil(InputSource& events, Nanos t) {
  // The platform waits whole milliseconds: the nearest number to the moment asked for.
  const Nanos milliseconds = (t - Now() + kMillisecond / 2) / kMillisecond;
  if (milliseconds <= 0) {
    events.PollEvents();
    return;
  }
  events.WaitEvents(milliseconds * kMillisecond);
}

}  // namespace marquee
