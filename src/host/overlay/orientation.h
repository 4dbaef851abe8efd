// How an output's frames are turned for the way its monitor is mounted in a rig, applied
// after the picture is made (and after what is drawn over it): only what that output
// shows turns; video memory, dumps and screenshots keep the picture the right way up.
// Another way (mirrored left to right, a half turn) is a value of Orientation and a case
// of Orient.
#pragma once

#include "host/present/overlay.h"

namespace marquee {

enum class Orientation {
  Upright,
  UpsideDown,  // for a monitor mounted upside down
};

// Rows `rows` of `picture` into `turned` as `orientation` turns them (all of it when the
// sizes differ, which `turned` is then given); returns the rows of `turned` written.
RowSet Orient(const Picture& picture, const RowSet& rows, Orientation orientation, Picture& turned);

class OrientationOverlay : public Overlay {
 public:
  explicit OrientationOverlay(Orientation orientation) : orientation_(orientation) {}

  bool Active(const ScreenSnapshot&) const override { return orientation_ != Orientation::Upright; }
  Picture& Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen, Nanos t) override;
  void Forget() override { turned_ = Picture{}; }

 private:
  Orientation orientation_;
  Picture turned_;  // the last frame, turned
};

}  // namespace marquee
