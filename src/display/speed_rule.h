// How fast a delay scrolls on this machine, worked out from the display's own timing: a
// step's wait (RetraceDelay at the current mode's line rate) and its moves' time on the
// video bus, over the 32 rows of a script line. Drawing and polling take no machine time.
// The speeds measured by bench/default_speeds.sh agree with these to within half a line
// a minute.
#pragma once

#include <cstdint>

#include "display/video_rows.h"
#include "machine/machine.h"
#include "session.h"

namespace marquee {

// Script lines a minute at `delay` (negative delays count as 0).
double LinesPerMinute(const Machine& machine, DisplayScreen screen, bool fast_scroll,
                      std::int16_t delay);

// The screen the display uses for the session's adapter class, as EnterDisplayMode
// chooses it.
DisplayScreen ScreenFor(const Session& session);

}  // namespace marquee
