#include "host/snapshot/snapshot_keeper.h"
#include "host/run/screen_publisher.h"

#include <algorithm>
#include <cstdlib>

namespace marquee {

namespace {

// `live` is `shown` some steps on, in the same run.
bool SteppedOn(const PanningState& shown, const PanningState& live) {
  return live.run == shown.run && live.steps > shown.steps;
}

}  // namespace

Nanos ScreenPublisher::DueAt(const PanningState& live, Nanos now) const {
  if (!have_) return now;
  const Nanos period = frame_period();
  const Nanos after_last = last_render_ + period;
  if (SteppedOn(shown_, live)) {
    // The steps' own time is exact; the thread's waking is not.
    if (live.last_step - shown_.last_step >= period) return now;
    // Held back: when the next step's picture would stand done as this one does now (no
    // sooner: the poll after this step's wait comes as the next step begins).
    return std::max(after_last, now + live.step_time);
  }
  return after_last;
}

bool ScreenPublisher::Ahead(const PanningState& live) const {
  if (!SteppedOn(shown_, live) || shown_.last_rows == 0 || live.last_rows != shown_.last_rows) {
    return false;
  }
  const std::int64_t ahead = (live.position - shown_.position) * (shown_.last_rows > 0 ? 1 : -1);
  return ahead >= std::abs(shown_.last_rows);
}

void ScreenPublisher::Mark(bool under_way, const PrompterStatus& prompter) {
  if (!have_ || (published_under_way_ == under_way && published_prompter_ == prompter)) return;
  published_under_way_ = under_way;
  published_prompter_ = prompter;
  exchange_.PublishMarks(under_way, prompter);
}

void ScreenPublisher::Update(const Machine& machine, Nanos now) {
  const PanningState& live = machine.video.panning().state();
  in_step_ = have_ && !exact_ && live.in_step;
  if (in_step_) {
    Mark(live.run == shown_.run && live.next_rows == shown_.last_rows, published_prompter_);
    return;
  }
  // The polls of a burst of changes: nothing new to decide until the change is due.
  if (pending_ && live.run == pending_run_ && live.steps == pending_steps_) {
    if (now >= due_) Render(machine, now);
    return;
  }
  if (have_ && !screen_.MayHaveChanged(machine) && live == shown_) {
    pending_ = false;
    due_ = kNever;
    Mark(false, machine.prompter);
    return;
  }
  const Nanos due = DueAt(live, now);
  if (now < due) {
    pending_ = true;
    due_ = due;
    pending_run_ = live.run;
    pending_steps_ = live.steps;
    Mark(Ahead(live), published_prompter_);
    return;
  }
  Render(machine, now);
}

void ScreenPublisher::Render(const Machine& machine, Nanos now) {
  pending_ = false;
  due_ = kNever;
  const PanningState& live = machine.video.panning().state();
  // Waits move the activity count as stores do: a render is worth it only when the
  // memory or the registers differ.
  const bool screen_changed = screen_.Refresh(machine);
  if (have_ && !screen_changed && live == shown_) {
    Mark(false, machine.prompter);
    return;
  }
  const PanningState published = published_panning_;
  TakeSnapshot(machine, spare_);
  ++renders_;
  spare_.step_under_way = false;
  PanningState& motion = spare_.panning;
  if (!exact_ && motion.Scrolls() && motion.steps > 0 && motion.step_time > 0) {
    if (have_ && live.run == shown_.run && live.steps == shown_.steps && published.run == live.run) {
      // The same step as the last render: its motion as published goes on.
      motion.last_rows = published.last_rows;
      motion.last_step = published.last_step;
      motion.step_time = published.step_time;
    } else {
      // The steps since the last render move as one, from where the motion published
      // ends, until the next step that will be rendered begins at this speed: the first
      // a period or more after this one.
      const Nanos step = live.step_time;
      const Nanos steps = std::max<Nanos>((frame_period() + step - 1) / step, 1);
      Nanos start = live.last_step;
      if (have_ && SteppedOn(shown_, live)) {
        motion.last_rows = static_cast<int>(live.position - shown_.position);
        if (published.run == live.run && published.steps > 0 && published.step_time > 0) {
          start = std::max(start, published.last_step + published.step_time);
        }
      }
      const Nanos end = std::max(live.last_step + steps * step, start + step);
      motion.last_step = start;
      motion.step_time = end - start;
    }
  }
  shown_ = live;
  last_render_ = now;
  have_ = true;
  published_panning_ = spare_.panning;
  published_under_way_ = false;
  published_prompter_ = spare_.prompter;
  exchange_.Publish(spare_);
}

}  // namespace marquee
