// The talent's output shows the prompter display and nothing else: whenever the program
// shows another screen (the title, the editor, its dialogs, the help, the configuration
// box), this overlay puts a plain black picture in the frame's place, so that no
// script text, menu or typing of the operator's reaches the talent's monitor.
//
// The display is up from the moment its first screenful is on screen (its status says it
// is showing, host/snapshot/screen_snapshot.h) until it is left; at its ends, in a pause
// and before the go it stays up, since that is the picture the talent reads from.
#pragma once

#include "host/present/overlay.h"

namespace marquee {

// Whether an output of the display alone shows `screen` (else its standby picture).
inline bool ShowsDisplay(const ScreenSnapshot& screen) { return screen.prompter.showing(); }

class StandbyOverlay : public Overlay {
 public:
  bool Active(const ScreenSnapshot& screen) const override { return !ShowsDisplay(screen); }
  Picture& Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen, Nanos t) override;
  void Forget() override { standby_ = Picture{}; }

 private:
  Picture standby_;  // the standby picture at the last frame's size
};

}  // namespace marquee
