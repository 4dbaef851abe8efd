// The overlays of the two outputs a rig has, the same for the window and the headless
// pictures:
//   - the operator's: the reading aids over the display (when the operator turns them
//     on), the countdown's digits while one runs, then the operator monitor's
//     orientation;
//   - the talent's: the standby picture whenever the display is not up, the reading
//     line's arrows when asked (without the strip's numbers), the countdown's digits,
//     then the talent monitor's orientation.
// The orientation comes last, so that what is drawn over the frame turns with it. The
// setting's mirror (the configuration's M) is in video memory already: both outputs
// show it, and an operator orientation `mirror` turns the operator's picture back.
#pragma once

#include "host/overlay/reading_aids.h"
#include "host/present/orientation_kind.h"
#include "host/present/output.h"

namespace marquee {

// How the talent's output looks.
struct TalentLook {
  Orientation orientation = Orientation::Upright;
  bool marker = false;  // the reading line's arrows over the display
};

// `aids` is the operator's and outlives the outputs.
void AddOperatorOverlays(Output& output, const ReadingAids& aids, Orientation orientation);
void AddTalentOverlays(Output& output, const ReadingAids& aids, const TalentLook& look);

}  // namespace marquee
