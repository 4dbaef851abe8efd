// A host clock that the test moves: time passes only in the clock's sleeps and rests and
// where the test says (Pass), never by sleeping, so that the real-time rules built on the
// clock are checked to the nanosecond on any machine.
//
// What the test schedules (At: input arriving, a publication, the program ending) happens
// at its time on the way: it ends a rest for events that is under way then (the events
// are looked at, as a platform's wait returns with them), while a sleep runs on through it
// to its end. Every sleep and rest may be made to return late by `late`, as a busy
// machine wakes a thread late. Every sleep and rest is recorded.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "host/clock/host_clock.h"

namespace marquee::testing {

class TestClock : public HostClock {
 public:
  struct Rest {
    Nanos from;   // when it began
    Nanos until;  // the moment it was to last until
    Nanos ended;  // when it returned
    bool events;  // a rest for events; else a sleep
  };

  explicit TestClock(Nanos now = 0) : now_(now) {}

  Nanos Now() const override { return now_; }

  void SleepUntil(Nanos t) override {
    const Nanos from = now_;
    if (t > now_) {
      RunTo(t);
      now_ += late;
    }
    rests.push_back({from, t, now_, false});
  }

  void WaitEventsUntil(InputSource& events, Nanos t) override {
    const Nanos from = now_;
    const bool happens = !scheduled_.empty() && scheduled_.begin()->first <= t;
    const Nanos end = std::max(happens ? scheduled_.begin()->first : t, now_);
    RunTo(end);
    if (end > from) now_ += late;
    events.PollEvents();
    rests.push_back({from, t, now_, true});
  }

  // `action` happens at `t` (at once in the next sleep, rest or Pass when t has passed).
  void At(Nanos t, std::function<void()> action) { scheduled_.emplace(t, std::move(action)); }
  // Time passes outside the clock's sleeps and rests: work, or a stall of the process.
  void Pass(Nanos duration) { RunTo(now_ + duration); }

  Nanos late = 0;
  std::vector<Rest> rests;

 private:
  // Moves to `t`, letting what is scheduled up to then happen at its time, in order.
  void RunTo(Nanos t) {
    while (!scheduled_.empty() && scheduled_.begin()->first <= t) {
      auto next = scheduled_.begin();
      now_ = std::max(now_, next->first);
      auto action = std::move(next->second);
      scheduled_.erase(next);
      action();
    }
    now_ = std::max(now_, t);
  }

  Nanos now_;
  std::multimap<Nanos, std::function<void()>> scheduled_;
};

}  // namespace marquee::testing
