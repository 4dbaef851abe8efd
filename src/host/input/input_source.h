// The input side of a real-time front-end: it turns the platform's events into input
// events for the machine (host/input/input_event.h) and into the operator's actions
// (host/input/operator_action.h). The real-time host decides how often it is looked at
// and how long it may be waited for.
#pragma once

#include "machine/types.h"

namespace marquee {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Handles every event that is waiting, and returns at once.
  virtual void PollEvents() = 0;
  // Waits up to `timeout` (whole milliseconds, at least one) for an event; one that
  // comes ends the wait at once. Handles what came.
  virtual void WaitEvents(Nanos timeout) = 0;
};

}  // namespace marquee
