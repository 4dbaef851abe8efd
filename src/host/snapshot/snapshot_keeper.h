// Taking snapshots of the machine's screen (host/snapshot/screen_snapshot.h): at once, or
// kept as the program runs so that a presentation never composes from memory caught
// between two pictures.
#pragma once

#include "host/snapshot/screen_snapshot.h"
#include "host/snapshot/screen_state.h"
#include "machine/machine.h"

namespace marquee {

// Renders `machine`'s visible screen, and copies its panning register and prompter
// status, into `out`.
void TakeSnapshot(const Machine& machine, ScreenSnapshot& out);

// The snapshot a presentation composes from, kept as the program runs: taken afresh
// when the screen may have changed and the program stands between two steps; while a
// step's moves are under way (the memory between two pictures) the one from before them
// is kept and marked, unless frames are to show memory exactly as it is.
class SnapshotKeeper {
 public:
  explicit SnapshotKeeper(bool exact) : exact_(exact) {}
  // Up to date for a frame now.
  const ScreenSnapshot& ForFrame(const Machine& machine);
  // A poll: the program stands between steps, so a step made since is taken in (at the
  // fastest speeds a step's moves fill every wait).
  void Observe(const Machine& machine);

 private:
  bool MayHaveChanged(const Machine& machine) const;
  void Take(const Machine& machine);

  bool exact_;
  ScreenSnapshot snapshot_;
  bool have_ = false;
  ScreenState screen_;
};

}  // namespace marquee
