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
      frame_period_(parts.presenter ? parts.presenter->FramePeriod() : 0),
      snapshots_(parts.exact_frames) {}

bool RealTimeHost::Composing() const {
  // From the first step on: until then the area stands where memory has it, and the
  // composition at position 0 is the plain picture, so the change of path is unseen.
  const PanningState& panning = machine_.video.panning().state();
  return parts_.presenter && !parts_.exact_frames && !machine_.video.IsText() &&
         panning.Scrolls() && panning.steps > 0;
}

bool RealTimeHost::Compose(Nanos now) {
  const int lines = std::max(parts_.presenter->OutputLines(), 200);
  const ScreenSnapshot& snapshot = snapshots_.ForFrame(machine_);
  const int columns = parts_.presenter->OutputColumns();
  const int width = columns > 0 ? columns : (snapshot.on.width > 0 ? snapshot.on.width : 320);
  if (!composer_ || composer_->options().height != lines || composer_->options().width != width) {
    // The content is scaled once to the output's lines and the presenter widens it.
    composer_ = std::make_unique<FrameComposer>(PresentationOptions{width, lines, false, {}});
    composed_shown_ = false;
  }
  composer_->Compose(snapshot, now, composed_);
  const bool same = composed_shown_ && snapshot.serial == composed_serial_ &&
                    composer_->shown_position() == composed_position_;
  composed_serial_ = snapshot.serial;
  composed_position_ = composer_->shown_position();
  return !same;
}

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
  if (Composing() || ScreenMayHaveChanged(now) || parts_.presenter->NeedsPresent()) {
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
  const bool composing = Composing();
  // A moving text area changes with time itself.
  const bool changed = composing || ScreenMayHaveChanged(now);
  if (!changed && !presenter->NeedsPresent()) return;
  const bool overdue = now >= next_frame_ + 2 * frame_period_;
  // A composed frame is shown at every refresh even when it makes the program a little
  // late: the program's steps keep their deadlines on the timeline, and the composition
  // places the text by the time the steps were due, so a late step is not seen.
  if (changed && !composing && time_left < render_cost_ + render_cost_ / 2 + kRenderMargin &&
      !overdue) {
    return;
  }

  const Nanos start = real_.Now();
  const Picture* shown = nullptr;
  double position = 0;
  if (composing) {
    // The text stands where it is due at the refresh this frame is for, not where it is
    // at the moment of drawing (which wanders with the host's wake-ups).
    const Nanos frame_time = now - next_frame_ < frame_period_ ? next_frame_ : now;
    if (Compose(frame_time)) {
      presenter->Upload(composed_, 0, composed_.height);
      composed_shown_ = true;
      frames_.Forget();  // what the presenter holds is no frame of those
    }
    shown = &composed_;
    position = composed_position_;
  } else if (changed) {
    composed_shown_ = false;
    // Waits count as activity, so many frames find the screen as it was.
    const ScreenFrames::Frame frame = frames_.Take(machine_, BlinkPhaseOn(now));
    if (frame.Changed()) presenter->Upload(*frame.picture, frame.first_row, frame.end_row);
    shown = frame.picture;
  }
  const bool presenting = presenter->NeedsPresent();
  if (presenting) presenter->Present();
  const Nanos cost = real_.Now() - start;
  if (changed) render_cost_ = std::max(cost, render_cost_ - (render_cost_ - cost) / 16);
  // Frames keep to a steady grid of refreshes (a late frame does not put off the ones
  // after it); after a longer pause the grid starts again from now.
  next_frame_ += frame_period_;
  if (next_frame_ <= now) next_frame_ = now + frame_period_;
  if (parts_.frame_log && presenting && shown) {
    if (!log_) log_ = std::make_unique<FrameLog>(*parts_.frame_log, shown->width, shown->height);
    log_->Add(*shown, now, position);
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
  ThrowIfEndRequested(end_signals_);
  if (Composing()) snapshots_.Observe(machine_);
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
