// The reading line's arrows alone, for the talent's output (--talent-marker): at both
// edges, at the height the operator gives the reading line (host/overlay/reading_aids.h),
// whenever the display is up, whether or not the operator's own aids are on; the status
// strip with its numbers stays the operator's.
#pragma once

#include <cstdint>
#include <vector>

#include "host/overlay/reading_aids.h"
#include "host/present/overlay.h"

namespace marquee {

class MarkerOverlay : public Overlay {
 public:
  // `aids` (the marker's row) is the operator's, and outlives the overlay.
  explicit MarkerOverlay(const ReadingAids& aids) : aids_(aids) {}

  bool Active(const ScreenSnapshot& screen) const override { return screen.prompter.showing(); }
  // As the operator's aids are drawn: the arrows keep their shape on a widened frame.
  int LeastWidth() const override { return kAidsMinimumWidth; }
  bool NeedsRedraw(const ScreenSnapshot&, Nanos) const override {
    return aids_.marker_row() != row_;
  }
  Picture& Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen, Nanos t) override;
  void Restore(Picture& frame) override;
  void Forget() override { row_ = -1; }

 private:
  const ReadingAids& aids_;
  int row_ = -1;       // the marker's row in the last frame; -1 when none showed it
  int first_ = 0;      // the rows it covered there
  int end_ = 0;
  int width_ = 0;      // that frame's size
  int height_ = 0;
  std::vector<std::uint32_t> under_;  // what it covered
};

}  // namespace marquee
