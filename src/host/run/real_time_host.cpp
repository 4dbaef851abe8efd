#include "host/run/real_time_host.h"

#include <algorithm>

#include "host/clock/real_clock.h"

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
    : machine_(machine),
      parts_(parts),
      own_clock_(parts.clock ? nullptr : std::make_unique<RealClock>(machine.clock.Now())),
      clock_(parts.clock ? *parts.clock : *own_clock_) {}

void RealTimeHost::EndRun(int signal, EndCause cause) {
  RequestEnd(signal, cause);
  int none = 0;
  end_.compare_exchange_strong(none, signal | (static_cast<int>(cause) << 8));
}

void RealTimeHost::ThrowIfEnded() const {
  ThrowIfEndRequested(end_signals_);
  if (const int end = end_.load()) throw EndRequested(end & 0xFF, static_cast<EndCause>(end >> 8));
}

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

void RealTimeHost::RestUntil(Nanos t) {
  if (parts_.input) {
    clock_.WaitEventsUntil(*parts_.input, t);
  } else {
    clock_.SleepUntil(t);
  }
  last_poll_ = Now();
}

void RealTimeHost::UpdateScreen(Nanos now) {
  if (parts_.screen) parts_.screen->Update(machine_, now);
}

Nanos RealTimeHost::ScreenDue() const {
  return parts_.screen ? parts_.screen->due() : ScreenPublisher::kNever;
}

void RealTimeHost::Rest(Nanos now, Nanos wait) {
  const Nanos to_due = ScreenDue() - now;
  if (to_due >= wait) {
    RestUntil(now + wait);
  } else if (to_due >= kMillisecond) {
    RestUntil(now + WholeMilliseconds(to_due));  // whole milliseconds, not past the due time
  } else if (to_due > 0) {
    clock_.SleepUntil(now + to_due);
  }
}

void RealTimeHost::CatchUpIfLagging() {
  const Nanos real = Now();
  if (real - machine_.clock.Now() > kMaxLag) {
    machine_.clock.CatchUp(real);
    ++stalls_;
  }
}

void RealTimeHost::OnPoll(bool yield) {
  ThrowIfEnded();
  const Nanos now = Now();
  UpdateScreen(now);
  if (yield) {
    // The program has nothing to do: rest until input comes, the wait is over or the
    // screen is due again, then let the timeline follow real time.
    if (!yielding_) idle_since_ = now;
    yielding_ = true;
    if (machine_.keyboard.empty()) Rest(now, now - idle_since_ >= kLongIdle ? kLongIdleWait : kMillisecond);
    machine_.clock.CatchUp(Now());
  } else {
    // A busy poll answers at once.
    yielding_ = false;
    PollEventsIfDue(now);
    CatchUpIfLagging();
  }
}

void RealTimeHost::WaitUntil(Nanos deadline) {
  yielding_ = false;
  // Nothing on the screen changes while the program waits, but a change held back
  // until its due time still goes out then.
  UpdateScreen(Now());
  for (;;) {
    // A long wait (the disk error report's) does not put off the end a signal asks for.
    ThrowIfEnded();
    Nanos now = Now();
    if (ScreenDue() <= now && now < deadline) UpdateScreen(now);
    PollEventsIfDue(now);
    now = Now();
    const Nanos left = deadline - now;
    if (left <= 0) break;
    const Nanos due = ScreenDue();
    if (due < deadline) {
      // Rest until the screen is due (at least a millisecond, or a sleep to it).
      if (due - now >= kMillisecond) {
        RestUntil(now + WholeMilliseconds(due - now));
      } else if (due > now) {
        clock_.SleepUntil(due);
      }
      continue;
    }
    if (left <= kPreciseSleep + kMillisecond) {
      // The last stretch: a timed sleep to the deadline itself (no spinning).
      clock_.SleepUntil(deadline);
      break;
    }
    // Rest while input can wake us, leaving the last stretch to the precise sleep.
    RestUntil(now + WholeMilliseconds(left - kPreciseSleep));
  }
  CatchUpIfLagging();
}

}  // namespace marquee
