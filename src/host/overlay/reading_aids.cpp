#include "host/overlay/reading_aids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/overlay/aids_figures.h"
#include "host/overlay/fill_box.h"
#include "host/present/picture_scale.h"
#include "machine/glyphs.h"

namespace marquee {

namespace {

constexpr int kAidsWidth = kAidsMinimumWidth;
constexpr int kDisplayRows = 200;
constexpr std::uint32_t kMarkerColour = 0xFFFF55;  // bright yellow
constexpr std::uint32_t kStripColour = 0x202020;
constexpr std::uint32_t kStripText = 0xD0D0D0;

// An arrow pointing into the picture from its left or right edge, centred on row y.
void Arrow(Picture& picture, int y, int size, bool from_left) {
  for (int dy = -size; dy <= size; ++dy) {
    const int length = (size - std::abs(dy)) * 2 + 1;
    const int x0 = from_left ? 0 : picture.width - length;
    FillBox(picture, x0, y + dy, x0 + length, y + dy + 1, kMarkerColour);
  }
}

void Text(Picture& picture, const std::string& text, int x, int y, int scale, bool mirrored) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto shape = glyphs::Cell8x8(static_cast<std::uint8_t>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (!(shape[static_cast<std::size_t>(row)] & (0x80 >> col))) continue;
        int px = x + (static_cast<int>(i) * 8 + col) * scale;
        if (mirrored) px = picture.width - 1 - px - (scale - 1);
        FillBox(picture, px, y + row * scale, px + scale, y + (row + 1) * scale, kStripText);
      }
    }
  }
}

}  // namespace

void ReadingAids::MoveMarker(int rows) {
  marker_row_ = std::clamp(marker_row_ + rows, 2, 197);
}

std::string StatusText(const PrompterStatus& status, Nanos now) {
  const AidsFigures figures = FiguresOf(status);
  std::string speed = "-- lines/min  -- words/min";
  std::string left = "--";
  if (figures.measured) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f lines/min  %.0f words/min", figures.lines_a_minute,
                  figures.words_a_minute);
    speed = text;
    left = ClockText(figures.left);
  }
  std::string line = speed + "  " + ClockText(status.Elapsed(now)) + "  left " + left;
  if (status.paused()) line += "  paused";
  return line;
}

void ScaleForAids(const Picture& in, Picture& out) {
  const int factor = WholeFactorFor(in.width, kAidsWidth);
  if (factor == 1 || !Usable(in)) {
    // A frame composed at the window's width already: a copy (the window's every frame).
    out = in;
    return;
  }
  WidenRows(in, factor, RowSpan{0, in.height}, out);
}

namespace {

// Whole multiples of the scaled picture's 640 x 400, so that the aids keep their shape.
int AidsScale(int width, int height) { return std::max(1, std::min(width / kAidsWidth, height / 400)); }
int MarkerY(int height, int marker_row) { return marker_row * height / kDisplayRows; }
constexpr int kArrowSize = 7;
constexpr int kStripRows = 10;

}  // namespace

AidsRows RowsOfAids(int width, int height, int marker_row) {
  const int scale = AidsScale(width, height);
  const int y = MarkerY(height, marker_row);
  const auto clamp = [height](int row) { return std::clamp(row, 0, height); };
  return AidsRows{clamp(y - kArrowSize * scale), clamp(y + kArrowSize * scale + 1),
                  clamp(height - kStripRows * scale), height};
}

void DrawReadingAids(const PrompterStatus& status, Nanos now, int marker_row, Picture& picture,
                     std::string_view notice) {
  if (!status.showing() || picture.width <= 0 || picture.height <= 0) return;
  const int scale = AidsScale(picture.width, picture.height);
  const int marker_y = MarkerY(picture.height, marker_row);
  Arrow(picture, marker_y, kArrowSize * scale, true);
  Arrow(picture, marker_y, kArrowSize * scale, false);

  const int strip = kStripRows * scale;
  FillBox(picture, 0, picture.height - strip, picture.width, picture.height, kStripColour);
  Text(picture, notice.empty() ? StatusText(status, now) : std::string(notice), 8 * scale,
       picture.height - strip + scale, scale, status.mirrored());
}

}  // namespace marquee

namespace marquee {

void DrawMarker(int marker_row, Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return;
  const int scale = AidsScale(picture.width, picture.height);
  const int marker_y = MarkerY(picture.height, marker_row);
  Arrow(picture, marker_y, kArrowSize * scale, true);
  Arrow(picture, marker_y, kArrowSize * scale, false);
}

}  // namespace marquee
