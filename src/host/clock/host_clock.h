// Time as a part of a real-time front-end: the machine's timeline as real time runs it,
// a sleep to a moment on it, and a rest that input may end. The real-time host and the
// window loop keep their rules (deadlines, idle rests, the frame grid) on this interface
// alone, so that the rules are the same on the steady clock (RealClock,
// host/clock/real_clock.h) and on a clock a test moves, where they are checked to the
// nanosecond without sleeping.
#pragma once

#include "host/input/input_source.h"
#include "machine/types.h"

namespace marquee {

class HostClock {
 public:
  virtual ~HostClock() = default;
  // The time now on the machine's timeline. The real clock may be read from any thread.
  virtual Nanos Now() const = 0;
  // Returns once Now() >= t (at once when t has passed). Input does not end it.
  virtual void SleepUntil(Nanos t) = 0;
  // Rests until `t` while `events` may end the rest: returns when an event has come
  // (`events` has handled it by then) or when t has come. A platform's rest counts whole
  // milliseconds, so a real rest ends within half a millisecond of t either way, and one
  // that short is only a look at events. Each thread rests on its own events.
  virtual void WaitEventsUntil(InputSource& events, Nanos t) = 0;
};

}  // namespace marquee
