#include "host/present/frame_pacer.h"

#include <algorithm>
#include <cstdlib>

namespace marquee {

void FramePacer::SetPeriod(Nanos period) {
  period_ = std::max<Nanos>(period, kMillisecond);
  sync_ = Sync::Probing;
  score_ = 0;
}

Nanos FramePacer::FrameFor(Nanos now) {
  if (!started_ || now - next_frame_ >= period_) next_frame_ = now;
  started_ = true;
  return next_frame_;
}

void FramePacer::Presented(Nanos frame_time, Nanos start, Nanos end) {
  switch (sync_) {
    case Sync::Probing:
      // Presents that keep taking a good part of a period may be waiting for refreshes;
      // presents that keep returning at once do not wait, and a slow spell later (a busy
      // machine) is no reason to move the grid.
      score_ += end - start > period_ / 10 ? 1 : -1;
      if (score_ == 4) {
        sync_ = Sync::Refreshes;
        score_ = 0;
      } else if (score_ == -4) {
        sync_ = Sync::OwnGrid;
      }
      break;
    case Sync::Refreshes:
      // Handed over ahead of its refresh, a frame whose present waits returns at that
      // refresh; one that returns elsewhere was only slow.
      score_ = std::clamp(score_ + (std::abs(end - frame_time) > period_ / 20 ? 1 : -1), 0, 3);
      if (score_ == 3) sync_ = Sync::OwnGrid;
      break;
    case Sync::OwnGrid: break;
  }
  // The present returned at a refresh: the next frame is for the one after.
  next_frame_ = sync_ == Sync::Refreshes ? end + period_ : frame_time + period_;
  if (next_frame_ <= start) next_frame_ = start + period_;
}

void FramePacer::Skipped(Nanos now) {
  next_frame_ += period_;
  if (next_frame_ <= now) next_frame_ = now + period_;
}

}  // namespace marquee
