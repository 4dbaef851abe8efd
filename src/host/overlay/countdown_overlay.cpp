#include "host/overlay/countdown_overlay.h"

#include <algorithm>
#include <string>

#include "host/overlay/fill_box.h"
#include "machine/glyphs.h"

namespace marquee {

namespace {

constexpr std::uint32_t kDigitColour = 0xFFFFFF;
constexpr std::uint32_t kEdgeColour = 0x000000;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// Each glyph pixel becomes a square of `Scale` host pixels: the cell takes four fifths
// of the frame's height, so that the digits' ink, which fills about half the cell, is
// as tall as the text area's middle three lines.
int Scale(int height) { return std::max(1, height * 4 / (5 * kGlyphHeight)); }
// The glyphs' strokes are one pixel wide: each is drawn half a square wider, to the
// right, so that the digits read from a distance.
int Bold(int scale) { return std::max(1, scale / 2); }
int Edge(int scale) { return std::max(1, scale / 4); }

}  // namespace

CountdownRows RowsOfCountdown(int width, int height) {
  (void)width;
  const int scale = Scale(height);
  const int top = (height - kGlyphHeight * scale) / 2 - Edge(scale);
  return {std::max(top, 0), std::min(top + kGlyphHeight * scale + 2 * Edge(scale), height)};
}

void DrawCountdown(int seconds, bool mirrored, Picture& picture) {
  const std::string text = std::to_string(seconds);
  const int scale = Scale(picture.height);
  const int edge = Edge(scale);
  const int bold = Bold(scale);
  const int text_width = static_cast<int>(text.size()) * kGlyphWidth * scale;
  const int left = (picture.width - text_width) / 2;
  const int top = (picture.height - kGlyphHeight * scale) / 2;
  // The edge under every lit square first, then the squares: the digits stand out over
  // text and background alike.
  for (const bool lit : {false, true}) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto shape = glyphs::Text8x16(static_cast<std::uint8_t>(text[i]));
      for (int row = 0; row < kGlyphHeight; ++row) {
        for (int col = 0; col < kGlyphWidth; ++col) {
          if (!(shape[static_cast<std::size_t>(row)] & (0x80 >> col))) continue;
          int x = left + (static_cast<int>(i) * kGlyphWidth + col) * scale;
          if (mirrored) x = picture.width - x - scale - bold;
          const int y = top + row * scale;
          const int x_end = x + scale + bold;
          if (lit) {
            FillBox(picture, x, y, x_end, y + scale, kDigitColour);
          } else {
            FillBox(picture, x - edge, y - edge, x_end + edge, y + scale + edge, kEdgeColour);
          }
        }
      }
    }
  }
}

Picture& CountdownOverlay::Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen,
                                 Nanos t) {
  (void)t;
  const int shown = Shown(screen);
  const CountdownRows rows = RowsOfCountdown(frame.width, frame.height);
  if (shown != shown_ || frame.width != width_ || frame.height != height_) {
    if (shown_ != 0 && frame.width == width_ && frame.height == height_) {
      changed.Add(RowSpan{first_row_, end_row_});
    }
    changed.Add(RowSpan{rows.first, rows.end});
  }
  const auto width = static_cast<std::ptrdiff_t>(frame.width);
  under_.assign(frame.pixels.begin() + rows.first * width, frame.pixels.begin() + rows.end * width);
  DrawCountdown(screen.prompter.countdown(), screen.prompter.mirrored(), frame);
  shown_ = shown;
  first_row_ = rows.first;
  end_row_ = rows.end;
  width_ = frame.width;
  height_ = frame.height;
  return frame;
}

void CountdownOverlay::Restore(Picture& frame) {
  if (frame.width != width_ || frame.height != height_) return;
  const auto width = static_cast<std::ptrdiff_t>(frame.width);
  std::copy(under_.begin(), under_.end(), frame.pixels.begin() + first_row_ * width);
}

}  // namespace marquee
