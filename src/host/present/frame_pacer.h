// When the window presents its frames, and for which moment each is composed.
//
// Frames keep to a steady grid of the output's refresh period; a frame is composed for
// its time on the grid (the moment it is meant to be seen), so that a wake-up a little
// late does not shake the text. Where presenting waits for the monitor's refresh
// (vsync), the grid follows the refreshes: each frame is composed for the refresh after
// the one the last present returned at, and handed over a third of a period ahead of
// it. Whether presents wait is learnt from the first presents (after a start, or a
// change of the period), timed alone: presents that keep taking a good part of a period
// are tried as waiting ones, and kept so while they return at the refreshes they were
// meant for; presents that were only slow miss them, and presents that keep returning
// at once do not wait: either way the pacer keeps to its own grid from then on, so that
// a slow spell of a busy machine never moves it. Elsewhere the loop sleeps to the grid
// and the present shows the frame at once.
//
// Pure bookkeeping on the machine's timeline: it neither waits nor reads a clock.
#pragma once

#include "machine/types.h"

namespace marquee {

class FramePacer {
 public:
  explicit FramePacer(Nanos period) { SetPeriod(period); }

  // The output's refresh period changed (another display): what was learnt goes.
  void SetPeriod(Nanos period);
  Nanos period() const { return period_; }

  // When the next frame should be handed to the presenter.
  Nanos WakeAt() const { return next_frame_ - Lead(); }
  // The frame to present at `now`: the moment it is composed for. Starts the grid
  // afresh at `now` when the grid was left behind by more than a period.
  Nanos FrameFor(Nanos now);
  // The present of the frame for `frame_time` began at `start` and returned at `end`: the
  // presenter's present call alone, so that only a wait for the refresh (or the present's
  // own cost) is learnt from, never the composing of the frame before it.
  void Presented(Nanos frame_time, Nanos start, Nanos end);
  // Nothing was presented at `now` (the frame showed what was shown).
  void Skipped(Nanos now);

  // Presents wait for the monitor's refresh, as far as the pacer has seen.
  bool presents_wait() const { return sync_ == Sync::Refreshes; }

 private:
  enum class Sync { Probing, Refreshes, OwnGrid };
  Nanos Lead() const { return sync_ == Sync::Refreshes ? period_ / 3 : 0; }

  Nanos period_ = 0;
  Nanos next_frame_ = 0;
  bool started_ = false;
  Sync sync_ = Sync::Probing;
  int score_ = 0;  // the evidence so far for the next change of sync_ (either way)
};

}  // namespace marquee
