#include "host/overlay/marker_overlay.h"

#include <algorithm>

namespace marquee {

Picture& MarkerOverlay::Apply(Picture& frame, RowSet& changed, const ScreenSnapshot&, Nanos) {
  const int row = aids_.marker_row();
  const AidsRows rows = RowsOfAids(frame.width, frame.height, row);
  const bool same_size = frame.width == width_ && frame.height == height_;
  if (row != row_ || !same_size) {
    // Where the arrows were goes out again without them.
    if (row_ >= 0 && same_size) changed.Add(RowSpan{first_, end_});
    changed.Add(RowSpan{rows.marker_first, rows.marker_end});
  }
  const auto width = static_cast<std::ptrdiff_t>(frame.width);
  under_.assign(frame.pixels.begin() + rows.marker_first * width,
                frame.pixels.begin() + rows.marker_end * width);
  DrawMarker(row, frame);
  row_ = row;
  first_ = rows.marker_first;
  end_ = rows.marker_end;
  width_ = frame.width;
  height_ = frame.height;
  return frame;
}

void MarkerOverlay::Restore(Picture& frame) {
  if (frame.width != width_ || frame.height != height_) return;
  std::copy(under_.begin(), under_.end(),
            frame.pixels.begin() + first_ * static_cast<std::ptrdiff_t>(frame.width));
}

}  // namespace marquee
