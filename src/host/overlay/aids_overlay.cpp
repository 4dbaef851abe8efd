#include "host/overlay/aids_overlay.h"

namespace marquee {

const std::string& AidsOverlay::Shown(const ScreenSnapshot& screen, Nanos t) const {
  // The strip's text reads the time in whole seconds of the elapsed time alone.
  const Nanos second = screen.prompter.Elapsed(t) / kSecond;
  if (text_.empty() || !(screen.prompter == text_status_) || second != text_second_ ||
      aids_.marker_row() != text_marker_ || aids_.notice() != text_notice_) {
    text_ = (aids_.notice().empty() ? StatusText(screen.prompter, t) : aids_.notice()) + "|" +
            std::to_string(aids_.marker_row()) + (screen.prompter.mirrored() ? "|mirrored" : "");
    text_notice_ = aids_.notice();
    text_status_ = screen.prompter;
    text_second_ = second;
    text_marker_ = aids_.marker_row();
  }
  return text_;
}

std::optional<RowSet> AidsOverlay::RowsDrawn(int width, int height) const {
  const AidsRows rows = RowsOfAids(width, height, aids_.marker_row());
  RowSet drawn(RowSpan{rows.marker_first, rows.marker_end});
  drawn.Add(RowSpan{rows.strip_first, rows.strip_end});
  return drawn;
}

Picture& AidsOverlay::Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen,
                            Nanos t) {
  std::string shown = Shown(screen, t);  // a copy: shown_ is what the frame shows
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
  DrawReadingAids(screen.prompter, t, aids_.marker_row(), frame, aids_.notice());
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
