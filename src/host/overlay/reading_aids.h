// The reading aids that a front-end draws over the prompter display's picture, never
// into video memory: a reading line marked by arrows at both edges, at a height the
// operator moves, and a slim status strip along the bottom with the speed in script
// lines and words a minute, "paused" while the display waits, the time since the go
// and the time the rest of the script takes at the current speed.
//
// The picture is first scaled by a whole factor to at least 640 pixels across, so that
// the strip's 8 x 8 characters stay slim. The aids appear only while the display is on
// screen; on a mirrored display they are mirrored too, so that they read right on the
// glass.
#pragma once

#include <string>
#include <string_view>

#include "machine/screen_picture.h"
#include "machine/prompter_status.h"

namespace marquee {

class ReadingAids {
 public:
  // A third of the way down the 200 rows of the display: where the eye rests on a
  // prompter glass.
  static constexpr int kDefaultMarkerRow = 66;
  static constexpr int kMarkerStep = 4;

  explicit ReadingAids(bool enabled = false) : enabled_(enabled) {}

  bool enabled() const { return enabled_; }
  void Toggle() { enabled_ = !enabled_; }
  // In rows of the 200-row display, kept inside the text area (2..197).
  int marker_row() const { return marker_row_; }
  void MoveMarker(int rows);
  // A line the strip shows in place of its figures while it is not empty (the network
  // remote's pairing URL, until the first command comes).
  void SetNotice(std::string notice) { notice_ = std::move(notice); }
  const std::string& notice() const { return notice_; }

 private:
  bool enabled_;
  std::string notice_;
  int marker_row_ = kDefaultMarkerRow;
};

// The strip's text, e.g. "42 lines/min  168 words/min  0:01:23  left 4:56  paused".
// The speed and the time left read "--" until the display has measured its speed.
std::string StatusText(const PrompterStatus& status, Nanos now);

// The aids are drawn over pictures at least this wide.
inline constexpr int kAidsMinimumWidth = 640;

// `in` scaled by the smallest whole factor that makes it at least 640 pixels wide.
void ScaleForAids(const Picture& in, Picture& out);

// The rows of a picture of `width` x `height` that DrawReadingAids may draw over: the
// marker's band [marker_first, marker_end) and the strip [strip_first, strip_end).
struct AidsRows {
  int marker_first = 0;
  int marker_end = 0;
  int strip_first = 0;
  int strip_end = 0;
};
AidsRows RowsOfAids(int width, int height, int marker_row);

// Draws the marker and the strip over a picture of the display (scaled or not); the
// marker's row is in rows of the 200-row display. Nothing when the display is not on
// screen. A `notice` that is not empty stands in the strip in place of the figures.
void DrawReadingAids(const PrompterStatus& status, Nanos now, int marker_row, Picture& picture,
                     std::string_view notice = {});

}  // namespace marquee

namespace marquee {

// The reading line's arrows alone, as DrawReadingAids draws them (rows
// RowsOfAids(...).marker_first to marker_end), over any picture of the display.
void DrawMarker(int marker_row, Picture& picture);

}  // namespace marquee
