#include "host/present/window_loop.h"

#include <algorithm>

namespace marquee {

namespace {

// A rest for events is in whole milliseconds and may overrun by one; the last stretch
// to a frame's time is a precise sleep of at most this long.
constexpr Nanos kPreciseSleep = 2 * kMillisecond;
// While nothing changes the loop still looks at the exchange and events this often.
constexpr Nanos kLongestRest = 50 * kMillisecond;

}  // namespace

WindowLoop::WindowLoop(ScreenExchange& exchange, WindowPresentation& presentation,
                       Presenter& presenter, InputSource& events, HostClock& clock)
    : exchange_(exchange),
      presentation_(presentation),
      presenter_(presenter),
      events_(events),
      clock_(clock),
      pacer_(presenter.FramePeriod()) {}

void WindowLoop::FramePeriodChanged() { pacer_.SetPeriod(presenter_.FramePeriod()); }

void WindowLoop::Take() { exchange_.TakeNewest(presentation_.screen(), &presentation_.before()); }

void WindowLoop::Present(Nanos now) {
  const Nanos frame_time = pacer_.FrameFor(now);
  if (!presentation_.PrepareFrame(frame_time)) {
    pacer_.Skipped(now);
    return;
  }
  // The present alone is timed: a slow compose is no wait for the refresh.
  const Nanos start = clock_.Now();
  presentation_.Present();
  const Nanos end = clock_.Now();
  presentation_.LogFrame(end);
  pacer_.Presented(frame_time, start, end);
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
  while (!exchange_.finished()) {
    events_.PollEvents();
    Take();
    const Nanos now = clock_.Now();
    const Nanos wake = pacer_.WakeAt();
    const Nanos change = presentation_.NextChange(std::max(now, wake), kLongestRest);
    if (change <= std::max(now, wake) && now >= wake) {
      Present(now);
      continue;
    }
    RestUntil(std::max(change, wake));
  }
}

}  // namespace marquee
