#include "host/virtual_display.h"

#include <algorithm>

namespace marquee {

VirtualDisplay::VirtualDisplay(int refresh_hz, PresentationOptions options, Sink sink)
    : hz_(std::max(refresh_hz, 1)), composer_(std::move(options)), sink_(std::move(sink)) {}

Nanos VirtualDisplay::FrameTime(std::int64_t index) const {
  // In whole nanoseconds from the origin, so that no rounding adds up over a long run.
  return static_cast<Nanos>((static_cast<__int128>(index) * kSecond + hz_ - 1) / hz_);
}

void VirtualDisplay::Until(const Machine& machine, Nanos t) {
  if (!started_) {
    // The first refresh at or after the machine's time now.
    const Nanos now = machine.clock.Now();
    next_ = static_cast<std::int64_t>((static_cast<__int128>(now) * hz_ + kSecond - 1) / kSecond);
    started_ = true;
  }
  while (FrameTime(next_) < t) {
    const bool in_step = machine.video.panning().state().in_step;
    const bool consistent = composer_.options().exact || !in_step;
    if (consistent || !have_snapshot_) {
      TakeSnapshot(machine, snapshot_);
      have_snapshot_ = true;
    }
    // Going on into a step under way only in the direction it goes.
    snapshot_.step_under_way =
        !consistent && machine.video.panning().state().next_rows == snapshot_.panning.last_rows;
    const Nanos time = FrameTime(next_);
    composer_.Compose(snapshot_, time, frame_);
    if (sink_) sink_(Frame{next_, time, frame_, composer_.shown_position()});
    ++next_;
  }
}

void VirtualDisplay::Observe(const Machine& machine) {
  const PanningState& p = machine.video.panning().state();
  if (p.in_step || !have_snapshot_) return;
  if (p.run != snapshot_.panning.run || p.steps != snapshot_.panning.steps) {
    TakeSnapshot(machine, snapshot_);
  }
}

}  // namespace marquee
