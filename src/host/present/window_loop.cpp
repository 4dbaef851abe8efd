#include "host/present/window_loop.h"

#include <algorithm>

namespace marquee {

namespace {

// A rest for events is in whole milliseconds and may overrun by one; the last stretch
// to a frame's time is a precise sleep of at most this long.
constexpr Nanos kPreciseSleep = 2 * kMillisecond;
// While nothing changes the loop still looks at the exchange and events this often.
constexpr Nanos kLongestRest = 50 * kMillisecond;

Nanos PeriodOfFirst(const std::vector<Output*>& outputs) {
  return outputs.empty() ? kSecond / 60 : outputs.front()->backend().FramePeriod();
}

}  // namespace

WindowLoop::WindowLoop(ScreenExchange& exchange, std::vector<Output*> outputs,
                       InputSource& events, HostClock& clock)
    : exchange_(exchange),
      events_(events),
      clock_(clock),
      pacer_(PeriodOfFirst(outputs)) {
  for (Output* output : outputs) outputs_.push_back(Served{output});
}

void WindowLoop::SetOutputs(std::vector<Output*> outputs) {
  outputs_.clear();
  for (Output* output : outputs) outputs_.push_back(Served{output});
  FramePeriodChanged();
}

void WindowLoop::FramePeriodChanged() {
  if (!outputs_.empty()) pacer_.SetPeriod(outputs_.front().output->backend().FramePeriod());
}

void WindowLoop::TakeNewest() { exchange_.TakeNewest(screen_, &before_); }

Nanos WindowLoop::NextChange(Served& served, Nanos t) {
  const Nanos change = served.output->NextChange(screen_, t, kLongestRest);
  // The pacing output is served at the pacer's times; the others no sooner than due.
  return &served == &outputs_.front() ? change : std::max(change, served.due);
}

void WindowLoop::Present(Nanos now) {
  const Nanos frame_time = pacer_.FrameFor(now);
  Served& pacing = outputs_.front();
  bool presented = false;
  if (pacing.wanted && pacing.output->PrepareFrame(screen_, before_, frame_time)) {
    // The present alone is timed: a slow compose is no wait for the refresh.
    const Nanos start = clock_.Now();
    pacing.output->Present();
    const Nanos end = clock_.Now();
    pacing.output->LogFrame(end);
    pacer_.Presented(frame_time, start, end);
    presented = true;
  }
  if (!presented) pacer_.Skipped(now);
  // The others after the pacing one, whose present may have waited for its refresh.
  for (std::size_t i = 1; i < outputs_.size(); ++i) {
    Served& served = outputs_[i];
    if (!served.wanted) continue;
    if (served.output->PresentFrame(screen_, before_, frame_time)) {
      served.output->LogFrame(clock_.Now());
      // Due again a period later, with room for the pacer's grid being a little early.
      const Nanos period = served.output->backend().FramePeriod();
      served.due = frame_time + period - std::min(period, pacer_.period()) / 2;
    }
  }
}

void WindowLoop::RestUntil(Nanos t) {
  const Nanos now = clock_.Now();
  const Nanos left = t - now;
  if (left <= 0) return;
  if (left <= kPreciseSleep) {
    clock_.SleepUntil(t);
    return;
  }
  const Nanos rest = std::max<Nanos>((left - kPreciseSleep) / kMillisecond, 1) * kMillisecond;
  clock_.WaitEventsUntil(events_, now + rest);
}

void WindowLoop::Run() {
  if (outputs_.empty()) return;
  while (!exchange_.finished()) {
    events_.PollEvents();
    TakeNewest();
    const Nanos now = clock_.Now();
    const Nanos wake = pacer_.WakeAt();
    const Nanos at = std::max(now, wake);
    Nanos change = at + kLongestRest;
    for (Served& served : outputs_) {
      const Nanos next = NextChange(served, at);
      served.wanted = next <= at;
      change = std::min(change, next);
    }
    if (change <= at && now >= wake) {
      Present(now);
      continue;
    }
    RestUntil(std::max(change, wake));
  }
}

}  // namespace marquee
