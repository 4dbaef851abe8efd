// The reading aids as an overlay of an output (host/overlay/reading_aids.h): while they are
// on and the prompter display is on screen, the marker and the status strip are drawn over
// each frame, at least 640 pixels wide (a narrower picture is widened by a whole factor
// first). Only the rows they cover are drawn over, and handed on again when what they
// show changes (the time ticking on in a pause, the marker moved). They read the display's
// status from the snapshot of the frame and the time from the frame's time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/overlay/reading_aids.h"
#include "host/present/overlay.h"
#include "machine/prompter_status.h"

namespace marquee {

class AidsOverlay : public Overlay {
 public:
  // `aids` (on or off, the marker's row) is the operator's, and outlives the overlay.
  explicit AidsOverlay(const ReadingAids& aids) : aids_(aids) {}

  bool Active(const ScreenSnapshot& screen) const override {
    return aids_.enabled() && screen.prompter.showing();
  }
  int LeastWidth() const override { return kAidsMinimumWidth; }
  // The marker's band and the strip.
  std::optional<RowSet> RowsDrawn(int width, int height) const override;
  bool NeedsRedraw(const ScreenSnapshot& screen, Nanos t) const override {
    return Shown(screen, t) != shown_;
  }
  Picture& Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen, Nanos t) override;
  void Restore(Picture& frame) override;
  void Forget() override { shown_.clear(); }

 private:
  // What the aids show over a frame of `screen` at `t`: made anew only when the status,
  // the second of the elapsed time or the marker changed (it is asked for every frame,
  // and more often).
  const std::string& Shown(const ScreenSnapshot& screen, Nanos t) const;

  const ReadingAids& aids_;
  std::string shown_;  // what the last frame showed of them; empty when none did
  AidsRows rows_;      // the rows they covered in it
  int width_ = 0;      // its size
  int height_ = 0;
  std::vector<std::uint32_t> under_;  // what they covered in the frame they were drawn over
  // The last text Shown made, and what it was made of.
  mutable std::string text_;
  mutable PrompterStatus text_status_;
  mutable Nanos text_second_ = -1;
  mutable int text_marker_ = -1;
  mutable std::string text_notice_;
};

}  // namespace marquee
