#include "host/clock/virtual_time.h"

namespace marquee {

void VirtualTime::Pass(Nanos duration) {
  if (show_) show_(clock_.Now() + duration);
  clock_.Advance(duration);
}

long VirtualTime::CountPoll() {
  const Nanos now = clock_.Now();
  polls_without_time_ = polled_ && now == last_poll_ ? polls_without_time_ + 1 : 0;
  polled_ = true;
  last_poll_ = now;
  return polls_without_time_;
}

void VirtualTime::Nudge() {
  Pass(kMillisecond);
  polls_without_time_ = 0;
  last_poll_ = clock_.Now();
}

}  // namespace marquee
