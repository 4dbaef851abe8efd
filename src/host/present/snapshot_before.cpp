#include "host/present/snapshot_before.h"

#include <utility>

namespace marquee {

const ScreenSnapshot& SnapshotBefore::For(const ScreenSnapshot& newest) {
  if (have_current_ && newest.serial == current_serial_) return before_;
  if (have_current_) {
    const PanningState& was = current_.panning;
    const PanningState& now = newest.panning;
    // The pictures trade places and are assigned into, so that their room is reused: a
    // fresh allocation of a picture each step costs more than the copy.
    if (StepsOn(current_, newest)) {
      std::swap(before_, current_);
    } else if (was.run != now.run || was.steps > now.steps) {
      before_.panning = PanningState{};  // another run: nothing before it belongs here
    }
  }
  current_ = newest;
  current_serial_ = newest.serial;
  have_current_ = true;
  return before_;
}

}  // namespace marquee
