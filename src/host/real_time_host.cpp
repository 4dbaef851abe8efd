#include "host/real_time_host.h"

#include <algorithm>
#include <cstdint>

namespace marquee {

namespace {

// Input is looked at no more often than this inside waits and busy polls; a key
// pressed meanwhile is not late by any amount a person could notice.
constexpr Nanos kPollInterval = kMillisecond / 2;
// A wait ends with a precise sleep of at most this long; before it, it rests in a wait
// for input that can wake it.
constexpr Nanos kPreciseSleep = kMillisecond;
// Rendering inside a wait needs this much time to spare beyond one and a half times
// its usual cost (the cost of a frame varies).
constexpr Nanos kRenderMargin = kMillisecond / 5;
// A yielding poll waits up to a millisecond for input. Once the program has been idle
// this long it waits longer (input still wakes it at once): a host that wakes a
// thousand times a second costs a few percent of a core on some machines.
constexpr Nanos kLongIdle = 100 * kMillisecond;
constexpr Nanos kLongIdleWait = 50 * kMillisecond;
constexpr Nanos kForever = INT64_MAX / 4;

Nanos WholeMilliseconds(Nanos t) { return std::max<Nanos>(t / kMillisecond, 1) * kMillisecond; }

}  // namespace

RealTimeHost::RealTimeHost(Machine& machine, Parts parts)
    : machine_(machine),
      parts_(parts),
      origin_machine_(machine.clock.Now()),
      frame_period_(parts.presenter ? parts.presenter->FramePeriod() : 0) {}

void RealTimeHost::FramePeriodChanged() {
  if (parts_.presenter) frame_period_ = parts_.presenter->FramePeriod();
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

void RealTimeHost::WaitEvents(Nanos timeout) {
  if (parts_.input) {
    parts_.input->WaitEvents(timeout);
  } else {
    real_.SleepUntil(real_.Now() + timeout);
  }
  last_poll_ = Now();
}

bool RealTimeHost::ScreenMayHaveChanged(Nanos now) const {
  return parts_.presenter && frames_.MayHaveChanged(machine_, BlinkPhaseOn(now));
}

Nanos RealTimeHost::NextPresent(Nanos now, Nanos horizon) const {
  if (!parts_.presenter) return kForever;
  if (ScreenMayHaveChanged(now) || parts_.presenter->NeedsPresent()) {
    return std::max(now, next_frame_);
  }
  if (!machine_.video.IsText()) return kForever;
  // The next change of the blink phase, to the millisecond.
  const bool phase = BlinkPhaseOn(now);
  Nanos t = now;
  while (t - now < horizon && BlinkPhaseOn(t) == phase) t += kMillisecond;
  return std::max(t, next_frame_);
}

void RealTimeHost::MaybePresent(Nanos time_left) {
  Presenter* presenter = parts_.presenter;
  if (!presenter) return;
  const Nanos now = Now();
  if (now < next_frame_) return;
  const bool changed = ScreenMayHaveChanged(now);
  if (!changed && !presenter->NeedsPresent()) return;
  const bool overdue = now >= next_frame_ + 2 * frame_period_;
  if (changed && time_left < render_cost_ + render_cost_ / 2 + kRenderMargin && !overdue) return;

  const Nanos start = real_.Now();
  if (changed) {
    // Waits count as activity, so many frames find the screen as it was.
    const ScreenFrames::Frame frame = frames_.Take(machine_, BlinkPhaseOn(now));
    if (frame.Changed()) presenter->Upload(*frame.picture, frame.first_row, frame.end_row);
  }
  if (presenter->NeedsPresent()) presenter->Present();
  const Nanos cost = real_.Now() - start;
  if (changed) render_cost_ = std::max(cost, render_cost_ - (render_cost_ - cost) / 16);
  next_frame_ = now + frame_period_;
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
  if (yield) {
    // The program has nothing to do: rest until input comes or the wait is over, then
    // let the timeline follow real time.
    Nanos now = Now();
    if (!yielding_) idle_since_ = now;
    yielding_ = true;
    MaybePresent(kForever);
    if (machine_.keyboard.empty()) {
      now = Now();
      const Nanos longest = now - idle_since_ >= kLongIdle ? kLongIdleWait : kMillisecond;
      const Nanos wait = std::clamp(NextPresent(now, longest) - now, kMillisecond, longest);
      WaitEvents(WholeMilliseconds(wait));
    }
    machine_.clock.CatchUp(Now());
  } else {
    // A busy poll answers at once; it presents only a frame that is overdue.
    yielding_ = false;
    PollEventsIfDue(Now());
    MaybePresent(0);
    CatchUpIfLagging();
  }
}

void RealTimeHost::WaitUntil(Nanos deadline) {
  yielding_ = false;
  for (;;) {
    // A long wait (the disk error report's) does not put off the end a signal asks for.
    ThrowIfEndRequested(end_signals_);
    Nanos now = Now();
    PollEventsIfDue(now);
    MaybePresent(deadline - now);
    now = Now();
    const Nanos left = deadline - now;
    if (left <= 0) break;
    if (left <= kPreciseSleep + kMillisecond) {
      // The last stretch: a timed sleep to the deadline itself (no spinning).
      SleepUntil(deadline);
      break;
    }
    // Rest while input can wake us, leaving the last stretch to the precise sleep, and
    // wake for the next frame.
    Nanos rest = left - kPreciseSleep;
    if (parts_.presenter) rest = std::min(rest, std::max(next_frame_ - now, kMillisecond));
    WaitEvents(WholeMilliseconds(rest));
  }
  CatchUpIfLagging();
}

}  // namespace marquee
