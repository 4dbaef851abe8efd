#include "host/overlay/standby_overlay.h"

namespace marquee {

Picture& StandbyOverlay::Apply(Picture& frame, RowSet& changed, const ScreenSnapshot&, Nanos) {
  if (standby_.width != frame.width || standby_.height != frame.height) {
    standby_.width = frame.width;
    standby_.height = frame.height;
    standby_.pixels.assign(frame.pixels.size(), 0u);
    changed = RowSet(RowSpan{0, frame.height});
  } else {
    // Whatever changed underneath, the standby picture stands as it was handed on.
    changed.Clear();
  }
  return standby_;
}

}  // namespace marquee
