// Virtual time for a front-end without a real clock (the headless runs, the tests, the
// motion benchmark): a wait of the machine passes at once, and a poll that yields lets
// a millisecond of machine time pass, as long as the real-time host would wait for
// input there. Whatever is shown over time (a virtual display's frames, a test's
// record) is shown for every stretch the timeline passes, before it passes.
//
// It also counts the polls that find the clock where the one before left it, for the
// front-end's guard against a loop that polls on and on while no time passes.
#pragma once

#include <functional>

#include "machine/clock.h"
#include "machine/types.h"

namespace marquee {

class VirtualTime {
 public:
  // What a yielding poll lets pass.
  static constexpr Nanos kYieldRest = kMillisecond;

  // Called before the timeline moves on to `until`: the screen as it is now is what it
  // shows until then.
  using Show = std::function<void(Nanos until)>;

  explicit VirtualTime(Clock& clock, Show show = {}) : clock_(clock), show_(std::move(show)) {}

  // Lets `duration` pass at once.
  void Pass(Nanos duration);
  // A yielding poll: lets `rest` pass.
  void Yield(Nanos rest = kYieldRest) { Pass(rest); }
  // A wait of the machine's ends at `deadline` (the machine moves its own clock there).
  void WaitUntil(Nanos deadline) const {
    if (show_) show_(deadline);
  }

  // A poll, once it has let pass what it lets pass: returns how many polls in a row,
  // this one included, found the clock where the poll before left it (0: time passed
  // since the last poll, or this is the first).
  long CountPoll();
  // Lets a millisecond pass for a loop that polls without ever letting time pass, and
  // counts the polls in a row afresh from here.
  void Nudge();
  // The clock at the last poll (0 before the first).
  Nanos last_poll() const { return polled_ ? last_poll_ : 0; }

 private:
  Clock& clock_;
  Show show_;
  bool polled_ = false;
  Nanos last_poll_ = 0;
  long polls_without_time_ = 0;
};

}  // namespace marquee
