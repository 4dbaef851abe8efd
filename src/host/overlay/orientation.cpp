#include "host/overlay/orientation.h"

#include <algorithm>

namespace marquee {

RowSet Orient(const Picture& picture, const RowSet& rows, Orientation orientation, Picture& turned) {
  RowSet from = rows;
  if (turned.width != picture.width || turned.height != picture.height ||
      turned.pixels.size() != picture.pixels.size()) {
    turned.width = picture.width;
    turned.height = picture.height;
    turned.pixels.resize(picture.pixels.size());
    from = RowSet(RowSpan{0, picture.height});
  }
  const auto width = static_cast<std::ptrdiff_t>(picture.width);
  const bool mirrors = orientation == Orientation::Mirrored || orientation == Orientation::Turned;
  const bool flips = orientation == Orientation::Flipped || orientation == Orientation::Turned;
  RowSet written;
  for (RowSpan span : from.spans()) {
    span.first = std::clamp(span.first, 0, picture.height);
    span.end = std::clamp(span.end, span.first, picture.height);
    for (int y = span.first; y < span.end; ++y) {
      const auto source = picture.pixels.begin() + y * width;
      const auto target = turned.pixels.begin() + (flips ? picture.height - 1 - y : y) * width;
      if (mirrors) {
        std::reverse_copy(source, source + width, target);
      } else {
        std::copy(source, source + width, target);
      }
    }
    written.Add(span);
  }
  return flips ? written.UpsideDown(picture.height) : written;
}

Picture& OrientationOverlay::Apply(Picture& frame, RowSet& changed, const ScreenSnapshot&, Nanos) {
  changed = Orient(frame, changed, orientation_, turned_);
  return turned_;
}

}  // namespace marquee
