// The countdown's digits as an overlay of an output: while the prompter display counts
// down after the go (PrompterStatus::countdown), the seconds left are drawn big in the
// middle of each frame, over the text area, light with a dark edge so that they read
// over text and background alike; mirrored when the display is. Only the rows they
// cover are drawn over, and handed on again when the number changes. Every output that
// shows the display has one, so the talent counts in from the same digits the operator
// sees.
#pragma once

#include <cstdint>
#include <vector>

#include "host/present/overlay.h"

namespace marquee {

class CountdownOverlay : public Overlay {
 public:
  bool Active(const ScreenSnapshot& screen) const override {
    return screen.prompter.showing() && screen.prompter.countdown() > 0;
  }
  bool NeedsRedraw(const ScreenSnapshot& screen, Nanos t) const override {
    (void)t;
    return Shown(screen) != shown_;
  }
  Picture& Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen, Nanos t) override;
  void Restore(Picture& frame) override;
  void Forget() override { shown_ = 0; }

 private:
  // What the digits show over a frame of `screen`: the seconds, negative when mirrored.
  static int Shown(const ScreenSnapshot& screen) {
    const int seconds = screen.prompter.countdown();
    return screen.prompter.mirrored() ? -seconds : seconds;
  }

  int shown_ = 0;  // 0 when the last frame showed none
  int first_row_ = 0;
  int end_row_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> under_;  // what they covered in the frame they were drawn over
};

// The rows [first, end) of a picture of `width` x `height` that DrawCountdown may draw
// over, and the drawing itself.
struct CountdownRows {
  int first = 0;
  int end = 0;
};
CountdownRows RowsOfCountdown(int width, int height);
void DrawCountdown(int seconds, bool mirrored, Picture& picture);

}  // namespace marquee
