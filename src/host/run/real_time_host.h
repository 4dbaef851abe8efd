// The machine on real time, for every front-end that has one (the window, the timing
// benchmarks, any other output): the deadline sleeping, the catch-up after a stall and
// the idle rest. A front-end adds only its input, its screen's way out and its sound.
//
// Time: the machine's timeline is tied to real time by the host clock
// (host/clock/host_clock.h), whose origin is the machine's time when the clock was made.
// A wait sleeps until the clock reaches the deadline (absolute, so nothing drifts),
// looking at input meanwhile. The timeline is caught up with real time at yielding polls,
// and otherwise only when it lags more than kMaxLag behind, so that a stall does not turn
// into a burst of steps. Every rule here reads time from the clock and rests on it alone,
// so a test's clock checks them exactly.
//
// The screen: the host draws nothing itself. At every poll and at the start of every
// wait it lets the screen publisher look at the screen (host/run/screen_publisher.h), and no
// rest (a wait, a yielding poll) goes past the moment the publisher says a change it
// holds back falls due: then it looks again. The window composes and presents on a
// thread of its own, so that presenting never holds up the program's timeline.
#pragma once

#include <atomic>
#include <memory>

#include "host/clock/host_clock.h"
#include "host/input/input_source.h"
#include "host/run/end_signals.h"
#include "host/run/screen_publisher.h"
#include "machine/machine.h"

namespace marquee {

class RealTimeHost : public HostPort {
 public:
  // How far the timeline may lag behind real time before a poll or wait catches it up.
  static constexpr Nanos kMaxLag = 20 * kMillisecond;

  // What the front-end brings; each part may be missing. Without input, rests are plain
  // sleeps; without a screen, nothing is shown; without sound, beeps are silent; without
  // a clock, the host keeps one on real time whose origin is the machine's time now.
  struct Parts {
    InputSource* input = nullptr;
    ScreenPublisher* screen = nullptr;
    BeepSink* sound = nullptr;
    HostClock* clock = nullptr;
  };

  RealTimeHost(Machine& machine, Parts parts);

  void OnPoll(bool yield) override;
  void WaitUntil(Nanos deadline) override;
  void PlayBeep() override;

  // Real time on the machine's timeline (from any thread, on the real clock).
  Nanos Now() const { return clock_.Now(); }
  // How often the timeline was caught up after lagging more than kMaxLag.
  int stalls() const { return stalls_; }

  // From here on every poll and wait (and every turn of a long wait) ends the run with
  // EndRequested once one of these signals has come (null: never).
  void WatchEndSignals(const EndSignals* signals) { end_signals_ = signals; }
  // Any thread: ends the run at the next poll or wait with EndRequested(signal, cause),
  // as an end from outside does, whether or not signals are watched; the end is also
  // noted for the process (RequestEnd), which it ends by `signal` once the rescue is
  // written. For a part of the front-end that fails under the program (the window).
  void EndRun(int signal, EndCause cause);

 private:
  void PollEvents();
  void PollEventsIfDue(Nanos now);
  // Rests until `t` (a whole number of milliseconds from now), ended early by input.
  void RestUntil(Nanos t);
  void UpdateScreen(Nanos now);
  // When the screen publisher wants to look again (ScreenPublisher::kNever: not before
  // the next poll or wait).
  Nanos ScreenDue() const;
  // A yielding poll's rest of up to `wait` from `now`, ended early by input.
  void Rest(Nanos now, Nanos wait);
  void CatchUpIfLagging();
  void ThrowIfEnded() const;

  Machine& machine_;
  Parts parts_;
  std::unique_ptr<HostClock> own_clock_;  // when the front-end brings none
  HostClock& clock_;
  const EndSignals* end_signals_ = nullptr;
  // The first end asked for by EndRun: its signal in the low byte, its cause above; 0
  // while none was.
  std::atomic<int> end_{0};

  Nanos last_poll_ = -kSecond;  // when input was last looked at
  bool yielding_ = false;       // the last poll yielded
  Nanos idle_since_ = 0;        // start of the current run of yielding polls
  int stalls_ = 0;
};

}  // namespace marquee
