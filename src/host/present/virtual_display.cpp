#include "host/present/virtual_display.h"

#include <algorithm>

namespace marquee {

VirtualDisplay::Served::Served(const PresentationOptions& options, Nanos period, Sink frames)
    : screen(options.width, options.height, period),
      output(std::make_unique<Output>(screen, options.exact, nullptr, options.text)),
      sink(std::move(frames)) {}

VirtualDisplay::VirtualDisplay(int refresh_hz, PresentationOptions options, Sink sink)
    : hz_(std::max(refresh_hz, 1)), options_(options), snapshots_(options.exact) {
  AddOutput(std::move(sink));
}

Output& VirtualDisplay::AddOutput(Sink sink) {
  outputs_.push_back(std::make_unique<Served>(options_, kSecond / hz_, std::move(sink)));
  return *outputs_.back()->output;
}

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
    const ScreenSnapshot& before = before_.For(snapshot);
    const Nanos time = FrameTime(next_);
    // Every refresh shows a frame: a new one where the output has one, else the last.
    for (const auto& served : outputs_) {
      Output& output = *served->output;
      if (output.FrameWanted(snapshot, time)) output.PresentFrame(snapshot, before, time);
      if (served->sink) {
        served->sink(Frame{next_, time, served->screen.picture(), output.shown_position()});
      }
    }
    ++next_;
  }
}

void VirtualDisplay::Observe(const Machine& machine) { snapshots_.Observe(machine); }

}  // namespace marquee
