#include "host/overlay/aids_overlay.h"

namespace marquee {

std::string AidsOverlay::Shown(const ScreenSnapshot& screen, Nanos t) const {
  return StatusText(screen.prompter, t) + "|" + std::to_string(aids_.marker_row()) +
         (screen.prompter.mirrored() ? "|mirrored" : "");
}

std::optional<RowSet> AidsOverlay::RowsDrawn(int width, int height) const {
  const AidsRows rows = RowsOfAids(width, height, aids_.marker_row());
  RowSet drawn(RowSpan{rows.marker_first, rows.marker_end});
  drawn.Add(RowSpan{rows.strip_first, rows.strip_end});
  return drawn;
}

Picture& AidsOverlay::Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen,
                            Nanos t) {
  std::string shown = Shown(screen, t);
  const AidsRows rows = RowsOfAids(frame.width, frame.height, aids_.marker_row());
  if (shown != shown_ || frame.width != width_ || frame.height != height_) {
    // Where they were goes out again without them, and where they are now with them.
    if (!shown_.empty() && frame.width == width_ && frame.height == height_) {
      changed.Add(RowSpan{rows_.marker_first, rows_.marker_end});
      changed.Add(RowSpan{rows_.strip_first, rows_.strip_end});
    }
    changed.Add(RowSpan{rows.marker_first, rows.marker_end});
    changed.Add(RowSpan{rows.strip_first, rows.strip_end});
  }
  const auto width = static_cast<std::ptrdiff_t>(frame.width);
  const auto begin = [&](int row) { return frame.pixels.begin() + row * width; };
  under_.assign(begin(rows.marker_first), begin(rows.marker_end));
  under_.insert(under_.end(), begin(rows.strip_first), begin(rows.strip_end));
  DrawReadingAids(screen.prompter, t, aids_.marker_row(), frame);
  shown_ = std::move(shown);
  rows_ = rows;
  width_ = frame.width;
  height_ = frame.height;
  return frame;
}

void AidsOverlay::Restore(Picture& frame) {
  if (frame.width != width_ || frame.height != height_) return;
  const auto width = static_cast<std::ptrdiff_t>(frame.width);
  const auto begin = [&](int row) { return frame.pixels.begin() + row * width; };
  // The strip first: the marker's band may reach into it, and was saved before it.
  const auto marker_pixels = (rows_.marker_end - rows_.marker_first) * width;
  std::copy(under_.begin() + marker_pixels, under_.end(), begin(rows_.strip_first));
  std::copy(under_.begin(), under_.begin() + marker_pixels, begin(rows_.marker_first));
}

}  // namespace marquee
