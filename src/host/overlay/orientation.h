// How an output's frames are turned for the way its monitor is mounted in a rig
// (host/present/orientation_kind.h), applied after the picture is made (and after what is
// drawn over it): only what that output shows turns; video memory, dumps and screenshots
// keep the picture as the program made it.
#pragma once

#include "host/present/orientation_kind.h"
#include "host/present/overlay.h"

namespace marquee {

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
