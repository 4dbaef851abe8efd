#include "host/real_time_host.h"

#include <algorithm>

namespace marquee {

namespace {

// Input is looked at no more often than this inside waits and busy polls; a key
// pressed meanwhile is not late by any amount a person could notice.
constexpr Nanos kPollInterval = kMillisecond / 2;
// A wait ends with a precise sleep of at most this long; before it, it rests in a wait
// for input that can wake it.
constexpr Nanos kPreciseSleep = kMillisecond;
// A yielding poll waits up to a millisecond for input. Once the program has been idle
// this long it waits longer (input still wakes it at once): a host that wakes a
// thousand times a second costs a few percent of a core on some machines.
constexpr Nanos kLongIdle = 100 * kMillisecond;
constexpr Nanos kLongIdleWait = 50 * kMillisecond;

Nanos WholeMilliseconds(Nanos t) { return std::max<Nanos>(t / kMillisecond, 1) * kMillisecond; }

}  // namespace

RealTimeHost::RealTimeHost(Machine& machine, Parts parts)
    : machine_(machine), parts_(parts), timeline_(machine.clock.Now()) {}

void RealTimeHost::PlayBeep() {
  if (parts_.sound) parts_.sound->PlayBeep();
}

void RealTimeHost::PollEvents() {
  if (parts_.input) parts_.input->PollEvents();
  last_poll_ = Now();
}

void RealTimeHost::PollEventsIfDue(Nanos now) {
  if (now - last_poll_ >= kPollInterval) PollEvents();
}

void RealTimeHost::WaitEvents(Nanos timeout) {
  if (parts_.input) {
    parts_.input->WaitEvents(timeout);
  } else {
    timeline_.SleepUntil(timeline_.Now() + timeout);
  }
  last_poll_ = Now();
}

void RealTimeHost::UpdateScreen() {
  if (parts_.screen) parts_.screen->Update(machine_);
}

void RealTimeHost::CatchUpIfLagging() {
  const Nanos real = Now();
  if (real - machine_.clock.Now() > kMaxLag) {
    machine_.clock.CatchUp(real);
    ++stalls_;
  }
}

void RealTimeHost::OnPoll(bool yield) {
  ThrowIfEndRequested(end_signals_);
  UpdateScreen();
  if (yield) {
    // The program has nothing to do: rest until input comes or the wait is over, then
    // let the timeline follow real time.
    Nanos now = Now();
    if (!yielding_) idle_since_ = now;
    yielding_ = true;
    if (machine_.keyboard.empty()) {
      const Nanos wait = now - idle_since_ >= kLongIdle ? kLongIdleWait : kMillisecond;
      WaitEvents(wait);
    }
    machine_.clock.CatchUp(Now());
  } else {
    // A busy poll answers at once.
    yielding_ = false;
    PollEventsIfDue(Now());
    CatchUpIfLagging();
  }
}

void RealTimeHost::WaitUntil(Nanos deadline) {
  yielding_ = false;
  // Nothing on the screen changes while the program waits.
  UpdateScreen();
  for (;;) {
    // A long wait (the disk error report's) does not put off the end a signal asks for.
    ThrowIfEndRequested(end_signals_);
    Nanos now = Now();
    PollEventsIfDue(now);
    now = Now();
    const Nanos left = deadline - now;
    if (left <= 0) break;
    if (left <= kPreciseSleep + kMillisecond) {
      // The last stretch: a timed sleep to the deadline itself (no spinning).
      timeline_.SleepUntil(deadline);
      break;
    }
    // Rest while input can wake us, leaving the last stretch to the precise sleep.
    WaitEvents(WholeMilliseconds(left - kPreciseSleep));
  }
  CatchUpIfLagging();
}

}  // namespace marquee
