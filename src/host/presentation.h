// The presentation: what a frame shows at a given moment, made from a snapshot of the
// screen (the picture video memory gives, and the panning register) and scaled to the
// host's size.
//
// Video memory moves the text area in whole rows, one step at a time. Between two steps
// the presentation shows the area at its position at the frame's time: the last step is
// spread over the time until the next one is due, so at a steady speed every frame moves
// the text by the same distance. The area lags memory by what remains of the last step
// and never runs ahead of it: when the steps stop (a pause, a turn, an end, leaving) the
// last step completes and the picture stands where memory is, with no step back. The
// rows the last step pushed out of the area are taken from the snapshot before, so the
// edge the text leaves at moves as smoothly as the rest.
//
// With `exact` set, frames show video memory as it is (scaled), as the window always did.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/render.h"
#include "host/screen_state.h"
#include "machine/panning.h"
#include "machine/prompter_status.h"
#include "machine/types.h"

namespace marquee {

// The screen as the program left it at one moment.
struct ScreenSnapshot {
  // The visible screen; text modes in both blink phases (blinks), graphics in one.
  Picture on;
  Picture off;
  bool blinks = false;
  // The panning register as it was. A snapshot that follows the one before it by more
  // than one step (the window's publisher takes one a frame at most) tells those steps
  // as one: last_rows is their rows together, and last_step and step_time the time over
  // which the area moves them; next_rows stays what one step moves.
  PanningState panning;
  // What the prompter display says of itself, for the reading aids.
  PrompterStatus prompter;
  // The program has begun the next step's moves since this was taken (the memory is
  // between two pictures), or has made it: the area may go on moving by one step
  // (panning.next_rows), which memory already shows or will within the moves' time.
  bool step_under_way = false;
  // Counts snapshots with a different picture, so that a presentation can tell them apart.
  std::uint64_t serial = 0;

  const Picture& At(Nanos t) const { return blinks && !BlinkPhaseOn(t) ? off : on; }
};

// Renders `machine`'s visible screen, and copies its panning register and prompter
// status, into `out`.
void TakeSnapshot(const Machine& machine, ScreenSnapshot& out);

// `later` is a later step of `earlier`'s run: then `earlier` holds the rows the steps
// since pushed out of the area.
bool StepsOn(const ScreenSnapshot& earlier, const ScreenSnapshot& later);

// Rows of the area the content stands behind memory at time `t` (signed like
// PanningState::last_rows: positive while the area still has part of an upward step to
// go), 0 when nothing scrolls or the last step is complete.
double AreaLag(const PanningState& panning, Nanos t, bool step_under_way = false);

// Where the content of the area stands at `t`, in source rows: the register's position
// less the lag. Increases as the text moves up.
double AreaPosition(const PanningState& panning, Nanos t, bool step_under_way = false);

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

struct PresentationOptions {
  int width = 1280;
  int height = 960;
  bool exact = false;
  // A step over the finished frame (an overlay, a flip), run last; none when empty.
  std::function<void(Picture& frame, Nanos t)> finish;
};

class FrameComposer {
 public:
  explicit FrameComposer(PresentationOptions options);

  // The frame for time `t` from `snapshot` (the latest the program left), into `frame`
  // at the options' size. The composer keeps a copy of the snapshot before it.
  void Compose(const ScreenSnapshot& snapshot, Nanos t, Picture& frame);
  // The same with the snapshot before kept by the caller: the latest it had of which
  // `snapshot` steps on (StepsOn), or any other when there is none. Nothing is copied.
  void Compose(const ScreenSnapshot& snapshot, const ScreenSnapshot& before, Nanos t,
               Picture& frame);

  const PresentationOptions& options() const { return options_; }
  // The area's position a frame for `t` would show, in host rows (see shown_position).
  double PositionAt(const ScreenSnapshot& snapshot, Nanos t) const;
  // The area's position the last frame showed, in host rows (0 without an area).
  double shown_position() const { return shown_position_; }

 private:
  // The picture (this snapshot's, or the one before it) and source row that content
  // row `content` of the area comes from; nullptr for background.
  const std::uint32_t* AreaRow(const ScreenSnapshot& snapshot, const ScreenSnapshot& before,
                               const Picture& picture, std::int64_t content) const;
  void Remember(const ScreenSnapshot& snapshot, Nanos t);
  // The area moves between steps in frames of this snapshot's picture.
  bool Smooth(const ScreenSnapshot& snapshot, const Picture& picture) const;

  PresentationOptions options_;
  std::vector<int> columns_;  // source column of each frame column
  int columns_for_ = -1;      // the source width columns_ was made for
  // The snapshot before the current one, for the rows the last step pushed out.
  ScreenSnapshot previous_;
  std::uint64_t current_serial_ = 0;
  bool have_current_ = false;
  ScreenSnapshot current_;
  double shown_position_ = 0;
};

}  // namespace marquee
