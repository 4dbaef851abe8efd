// One step over an output's frames once the picture is made: something drawn over the
// frame (the reading aids, countdown digits) or an orientation the frame is turned to.
// An output applies its overlays in the order it lists them, hands the result to its
// backend, and then lets each put back what it drew over, last first, so that the
// output's own frame stays as it was made. Each output has overlays of its own: one
// keeps what it made of that output's last frame.
#pragma once

#include <optional>

#include "host/present/row_set.h"
#include "host/snapshot/screen_snapshot.h"
#include "machine/screen_picture.h"
#include "machine/types.h"

namespace marquee {

class Overlay {
 public:
  virtual ~Overlay() = default;

  // Whether it changes frames of `screen` at all; an overlay that does not is passed by.
  virtual bool Active(const ScreenSnapshot& screen) const = 0;
  // The least width of a frame it is applied to (0: any). Narrower frames are widened
  // first by the least whole factor that reaches it, and while it is active frames are
  // composed at the output's own width.
  virtual int LeastWidth() const { return 0; }
  // Where it draws over a few rows alone, over the frame it is given, and leaves every
  // other row as it is: those rows of a frame of `width` x `height` (at the state it would
  // be applied in now). Nothing (the default) when it may change any row or returns a
  // picture of its own (turning the frame); frames then come to it whole.
  virtual std::optional<RowSet> RowsDrawn(int width, int height) const {
    (void)width;
    (void)height;
    return std::nullopt;
  }
  // What it would make of a frame at `t` differs from what it made of the last one (the
  // aids' clock ticked on, their marker moved): a frame is wanted though the picture has
  // not changed.
  virtual bool NeedsRedraw(const ScreenSnapshot& screen, Nanos t) const {
    (void)screen;
    (void)t;
    return false;
  }
  // Applies itself to `frame`, the frame for time `t`. `changed` holds the rows in which
  // `frame` differs from the one it was last applied to; on return, the rows in which the
  // frame it returns differs from the one it returned last (the rows to hand on). Returns
  // `frame` itself, drawn over, or a picture of its own.
  virtual Picture& Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen,
                         Nanos t) = 0;
  // Once the frame has gone to the backend: puts back in `frame` what Apply drew over.
  virtual void Restore(Picture& frame) { (void)frame; }
  // What it made last is not shown any more (the backend lost it, or the output passed
  // the overlay by): the next frame comes to it whole.
  virtual void Forget() {}
};

}  // namespace marquee
