// The screen as the program left it at one moment, as it crosses from the program's side
// to the presentation: the picture video memory gives (in both blink phases for text),
// the panning register and the prompter's status.
#pragma once

#include <cstdint>

#include "machine/panning.h"
#include "machine/prompter_status.h"
#include "machine/screen_picture.h"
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

// `later` is a later step of `earlier`'s run: then `earlier` holds the rows the steps
// since pushed out of the area.
bool StepsOn(const ScreenSnapshot& earlier, const ScreenSnapshot& later);

}  // namespace marquee
