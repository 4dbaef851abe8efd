#include "host/present/virtual_display.h"

#include <algorithm>

namespace marquee {

VirtualDisplay::VirtualDisplay(int refresh_hz, PresentationOptions options, Sink sink)
    : hz_(std::max(refresh_hz, 1)),
      composer_(options),
      sink_(std::move(sink)),
      snapshots_(options.exact) {}

Nanos VirtualDisplay::FrameTime(std::int64_t index) const {
  // In whole nanoseconds from the origin, so that no rounding adds up over a long run
  // (whole seconds and the frames within one, to stay far from overflow).
  const std::int64_t seconds = index / hz_;
  const std::int64_t within = index % hz_;
  return seconds * kSecond + (within * kSecond + hz_ - 1) / hz_;
}

void VirtualDisplay::Until(const Machine& machine, Nanos t) {
  if (!started_) {
    // The first refresh at or after the machine's time now.
    const Nanos now = machine.clock.Now();
    const std::int64_t seconds = now / kSecond;
    const std::int64_t within = now % kSecond;
    next_ = seconds * hz_ + (within * hz_ + kSecond - 1) / kSecond;
    started_ = true;
  }
  while (FrameTime(next_) < t) {
    const ScreenSnapshot& snapshot = snapshots_.ForFrame(machine);
    const Nanos time = FrameTime(next_);
    composer_.Compose(snapshot, time, frame_);
    if (sink_) sink_(Frame{next_, time, frame_, composer_.shown_position()});
    ++next_;
  }
}

void VirtualDisplay::Observe(const Machine& machine) { snapshots_.Observe(machine); }

}  // namespace marquee
