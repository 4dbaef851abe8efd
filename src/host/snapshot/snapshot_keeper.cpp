#include "host/snapshot/snapshot_keeper.h"

namespace marquee {

void TakeSnapshot(const Machine& machine, ScreenSnapshot& out) {
  RenderScreen(machine, RenderOptions{true, true}, out.on);
  out.blinks = machine.video.IsText();
  if (out.blinks) RenderScreen(machine, RenderOptions{false, true}, out.off);
  out.panning = machine.video.panning().state();
  out.prompter = machine.prompter;
  ++out.serial;
}

bool SnapshotKeeper::MayHaveChanged(const Machine& machine) const {
  if (!have_ || screen_.MayHaveChanged(machine)) return true;
  return machine.video.panning().state() != snapshot_.panning ||
         machine.prompter != snapshot_.prompter;
}

void SnapshotKeeper::Take(const Machine& machine) {
  // Waits move the activity count as stores do: a render is worth it only when the
  // memory or the registers differ, or what goes with the picture does.
  const bool screen_changed = screen_.Refresh(machine);
  if (have_ && !screen_changed && machine.video.panning().state() == snapshot_.panning &&
      machine.prompter == snapshot_.prompter) {
    return;
  }
  TakeSnapshot(machine, snapshot_);
  have_ = true;
}

const ScreenSnapshot& SnapshotKeeper::ForFrame(const Machine& machine) {
  const PanningState& live = machine.video.panning().state();
  const bool consistent = exact_ || !live.in_step;
  if ((consistent || !have_) && MayHaveChanged(machine)) Take(machine);
  // Going on into a step under way only in the direction it goes.
  snapshot_.step_under_way = !consistent && live.next_rows == snapshot_.panning.last_rows;
  return snapshot_;
}

void SnapshotKeeper::Observe(const Machine& machine) {
  const PanningState& live = machine.video.panning().state();
  if (live.in_step || !have_) return;
  if (live.run != snapshot_.panning.run || live.steps != snapshot_.panning.steps) Take(machine);
}

}  // namespace marquee
