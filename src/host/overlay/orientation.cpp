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
  RowSet written;
  for (RowSpan span : from.spans()) {
    span.first = std::clamp(span.first, 0, picture.height);
    span.end = std::clamp(span.end, span.first, picture.height);
    for (int y = span.first; y < span.end; ++y) {
      const auto source = picture.pixels.begin() + y * width;
      switch (orientation) {
        case Orientation::Upright:
          std::copy(source, source + width, turned.pixels.begin() + y * width);
          break;
        case Orientation::UpsideDown:
          std::copy(source, source + width, turned.pixels.begin() + (picture.height - 1 - y) * width);
          break;
      }
    }
    written.Add(span);
  }
  return orientation == Orientation::UpsideDown ? written.UpsideDown(picture.height) : written;
}

Picture& OrientationOverlay::Apply(Picture& frame, RowSet& changed, const ScreenSnapshot&, Nanos) {
  changed = Orient(frame, changed, orientation_, turned_);
  return turned_;
}

}  // namespace marquee
