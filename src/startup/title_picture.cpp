// The picture is a theatre marquee: a red band studded with light bulbs around a dark
// board, the name in large yellow letters with a drop shadow, a subtitle, a plaque left
// dark for the version line, and a few lines of "script" with a reading cue below it.
// The two-colour version keeps the same layout with chasing lights, dithered shadows
// and dithered script lines.
#include "startup/title_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace marquee {

namespace {

// Letters of the block font: nine rows down to the baseline and three below it; a row
// left empty is blank. '#' is a filled unit.
struct Glyph {
  char ch;
  std::array<std::string_view, 12> rows;
};

constexpr std::array<Glyph, 15> kFont = {{
    {'S', {".#####.", "##...##", "##.....", "##.....", ".#####.", ".....##", ".....##",
           "##...##", ".#####."}},
    {'c', {"", "", "", ".#####.", "##...##", "##.....", "##.....", "##...##", ".#####."}},
    {'r', {"", "", "", "##.###.", "###..##", "##.....", "##.....", "##.....", "##....."}},
    {'o', {"", "", "", ".#####.", "##...##", "##...##", "##...##", "##...##", ".#####."}},
    {'l', {"###.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", "####"}},
    {'M', {"##.....##", "###...###", "####.####", "##.###.##", "##..#..##", "##.....##",
           "##.....##", "##.....##", "##.....##"}},
    {'a', {"", "", "", ".#####.", ".....##", ".######", "##...##", "##..###", ".###.##"}},
    {'q', {"", "", "", ".######", "##...##", "##...##", "##...##", "##..###", ".###.##",
           ".....##", ".....##", ".....##"}},
    {'u', {"", "", "", "##...##", "##...##", "##...##", "##...##", "##..###", ".###.##"}},
    {'e', {"", "", "", ".#####.", "##...##", "#######", "##.....", "##...##", ".#####."}},
    {'!', {"##", "##", "##", "##", "##", "##", "..", "##", "##"}},
    {'T', {"########", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...",
           "...##...", "...##..."}},
    {'p', {"", "", "", "##.###.", "###..##", "##...##", "##...##", "###..##", "##.###.",
           "##.....", "##.....", "##....."}},
    {'m', {"", "", "", "##.###.###..", "###..###..##", "##...##...##", "##...##...##",
           "##...##...##", "##...##...##"}},
    {'t', {"", ".##...", ".##...", "######", ".##...", ".##...", ".##...", ".##..#", "..###."}},
}};

const Glyph* FindGlyph(char ch) {
  for (const Glyph& g : kFont) {
    if (g.ch == ch) return &g;
  }
  return nullptr;
}

int GlyphWidth(const Glyph& g) {
  std::size_t w = 0;
  for (auto row : g.rows) w = std::max(w, row.size());
  return static_cast<int>(w);
}

bool GlyphUnit(const Glyph& g, int col, int row) {
  if (row < 0 || row >= static_cast<int>(g.rows.size()) || col < 0) return false;
  const std::string_view r = g.rows[static_cast<std::size_t>(row)];
  return col < static_cast<int>(r.size()) && r[static_cast<std::size_t>(col)] == '#';
}

// Width of a word in units, one unit of space between letters.
int WordUnits(std::string_view word) {
  int units = 0;
  for (char ch : word) {
    if (const Glyph* g = FindGlyph(ch)) units += GlyphWidth(*g) + 1;
  }
  return units > 0 ? units - 1 : 0;
}

struct Rect {
  int x0, y0, x1, y1;  // inclusive
};

// Pixel painting in the current mode, clipped to the screen.
class Canvas {
 public:
  explicit Canvas(Video& video) : video_(video) {}

  int width() const { return video_.Width(); }

  void Fill(const Rect& r, int colour) {
    for (int y = r.y0; y <= r.y1; ++y) {
      for (int x = r.x0; x <= r.x1; ++x) video_.SetPixel(x, y, colour);
    }
  }
  // Every other pixel in a checkerboard: the two-colour mode's grey.
  void Dither(const Rect& r, int colour) {
    for (int y = r.y0; y <= r.y1; ++y) {
      for (int x = r.x0; x <= r.x1; ++x) {
        if (((x + y) & 1) == 0) video_.SetPixel(x, y, colour);
      }
    }
  }
  void Frame(const Rect& r, int thick_x, int thick_y, int colour) {
    Fill({r.x0, r.y0, r.x1, r.y0 + thick_y - 1}, colour);
    Fill({r.x0, r.y1 - thick_y + 1, r.x1, r.y1}, colour);
    Fill({r.x0, r.y0, r.x0 + thick_x - 1, r.y1}, colour);
    Fill({r.x1 - thick_x + 1, r.y0, r.x1, r.y1}, colour);
  }
  void Ellipse(double cx, double cy, double rx, double ry, int colour) {
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
      for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
        const double dx = (x - cx) / (rx + 0.5);
        const double dy = (y - cy) / (ry + 0.5);
        if (dx * dx + dy * dy <= 1.0) video_.SetPixel(x, y, colour);
      }
    }
  }
  // A triangle pointing right, its tip at (tip_x, cy).
  void CueArrow(int tip_x, int cy, int length, int half_height, int colour) {
    for (int dy = -half_height; dy <= half_height; ++dy) {
      const int reach = length - std::abs(dy) * length / (half_height + 1);
      Fill({tip_x - length, cy + dy, tip_x - length + reach, cy + dy}, colour);
    }
  }

 private:
  Video& video_;
};

// How one word of the block font is painted.
struct LetterStyle {
  int unit_w, unit_h;
  int fill;
  int highlight = -1;  // top pixel row of a stroke, -1 for none
  int shadow = -1;     // -1 for none
  int shadow_dx = 0, shadow_dy = 0;
  bool dithered_shadow = false;
  bool outline = false;  // a background ring around the strokes, over the shadow
};

template <typename PerUnit>
void ForEachUnit(std::string_view word, int left, int top, const LetterStyle& s, PerUnit paint) {
  int x = left;
  for (char ch : word) {
    const Glyph* g = FindGlyph(ch);
    if (!g) continue;
    const int w = GlyphWidth(*g);
    for (int row = 0; row < 12; ++row) {
      for (int col = 0; col < w; ++col) {
        if (!GlyphUnit(*g, col, row)) continue;
        const Rect cell{x + col * s.unit_w, top + row * s.unit_h, x + (col + 1) * s.unit_w - 1,
                        top + (row + 1) * s.unit_h - 1};
        paint(cell, !GlyphUnit(*g, col, row - 1));
      }
    }
    x += (w + 1) * s.unit_w;
  }
}

void PaintWord(Canvas& canvas, std::string_view word, int top, const LetterStyle& s) {
  const int left = (canvas.width() - WordUnits(word) * s.unit_w) / 2;
  if (s.shadow >= 0) {
    ForEachUnit(word, left, top, s, [&](const Rect& c, bool) {
      const Rect moved{c.x0 + s.shadow_dx, c.y0 + s.shadow_dy, c.x1 + s.shadow_dx, c.y1 + s.shadow_dy};
      if (s.dithered_shadow) {
        canvas.Dither(moved, s.shadow);
      } else {
        canvas.Fill(moved, s.shadow);
      }
    });
  }
  if (s.outline) {
    ForEachUnit(word, left, top, s, [&](const Rect& c, bool) {
      canvas.Fill({c.x0 - 1, c.y0 - 1, c.x1 + 1, c.y1 + 1}, 0);
    });
  }
  ForEachUnit(word, left, top, s, [&](const Rect& c, bool top_edge) {
    canvas.Fill(c, s.fill);
    if (top_edge && s.highlight >= 0) canvas.Fill({c.x0, c.y0, c.x1, c.y0}, s.highlight);
  });
}

// Everything that differs between the 16-colour and the two-colour picture.
struct Layout {
  bool mono;
  double aspect;  // how much taller than wide a pixel shows
  Rect band_outer, band_inner;
  int band_edge_x, band_edge_y;
  double bulb_rx, bulb_ry;
  LetterStyle title;
  int title_top;
  LetterStyle subtitle;
  int subtitle_top;
  Rect plaque;
  int lines_top, line_step, line_height, word_width;
};

constexpr int kBlack = 0;

Layout HighLayout() {
  Layout l{};
  l.mono = false;
  l.aspect = (3.0 / 350) / (4.0 / 640);
  l.band_outer = {8, 6, 631, 343};
  l.band_inner = {38, 28, 601, 321};
  l.band_edge_x = 2;
  l.band_edge_y = 2;
  l.bulb_rx = 6;
  l.bulb_ry = 4;
  l.title = {5, 5, 14, 15, 4, 3, 3, false, false};
  l.title_top = 60;
  l.subtitle = {3, 2, 11, -1, 1, 2, 2, false, false};
  l.subtitle_top = 146;
  l.plaque = {216, 202, 383, 231};
  l.lines_top = 246;
  l.line_step = 14;
  l.line_height = 6;
  l.word_width = 12;
  return l;
}

Layout LowLayout() {
  Layout l{};
  l.mono = true;
  l.aspect = (3.0 / 200) / (4.0 / 640);
  l.band_outer = {8, 3, 631, 196};
  l.band_inner = {38, 16, 601, 183};
  l.band_edge_x = 2;
  l.band_edge_y = 1;
  l.bulb_rx = 6;
  l.bulb_ry = 2.5;
  l.title = {5, 3, 1, -1, 1, 4, 2, true, true};
  l.title_top = 33;
  l.subtitle = {3, 1, 1, -1, -1, 0, 0, false, false};
  l.subtitle_top = 83;
  l.plaque = {216, 115, 383, 132};
  l.lines_top = 140;
  l.line_step = 8;
  l.line_height = 3;
  l.word_width = 12;
  return l;
}

void PaintBand(Canvas& canvas, const Layout& l) {
  const Rect& o = l.band_outer;
  const Rect& i = l.band_inner;
  if (l.mono) {
    canvas.Frame(o, l.band_edge_x, l.band_edge_y, 1);
    canvas.Frame(i, l.band_edge_x, l.band_edge_y, 1);
    return;
  }
  canvas.Fill(o, 4);
  canvas.Frame(o, l.band_edge_x, l.band_edge_y, 12);
  canvas.Fill(i, kBlack);
  canvas.Frame(i, l.band_edge_x + 1, l.band_edge_y, 6);
}

void PaintBulb(Canvas& canvas, const Layout& l, double cx, double cy, int index) {
  if (l.mono) {
    canvas.Ellipse(cx, cy, l.bulb_rx, l.bulb_ry, 1);
    // Every other bulb is dark: the chasing lights caught between two steps.
    if (index % 2 == 1) canvas.Ellipse(cx, cy, l.bulb_rx - 3, std::max(0.0, l.bulb_ry - 2), kBlack);
    return;
  }
  canvas.Ellipse(cx, cy, l.bulb_rx + 2, l.bulb_ry + 1.5, 12);
  canvas.Ellipse(cx, cy, l.bulb_rx, l.bulb_ry, 14);
  canvas.Ellipse(cx - l.bulb_rx / 3, cy - l.bulb_ry / 3, l.bulb_rx / 3, l.bulb_ry / 3, 15);
}

void PaintBulbs(Canvas& canvas, const Layout& l) {
  const Rect& o = l.band_outer;
  const Rect& i = l.band_inner;
  const double left = (o.x0 + i.x0) / 2.0;
  const double right = (o.x1 + i.x1) / 2.0;
  const double top = (o.y0 + i.y0) / 2.0;
  const double bottom = (o.y1 + i.y1) / 2.0;
  // About 24 pixels between bulbs across, the same distance as it shows down the sides.
  const int across = static_cast<int>(std::lround((right - left) / 24.0));
  const double step_x = (right - left) / across;
  const int down = static_cast<int>(std::lround((bottom - top) / (step_x / l.aspect)));
  const double step_y = (bottom - top) / down;
  int index = 0;
  for (int k = 0; k < across; ++k) PaintBulb(canvas, l, left + k * step_x, top, index++);
  for (int k = 0; k < down; ++k) PaintBulb(canvas, l, right, top + k * step_y, index++);
  for (int k = 0; k < across; ++k) PaintBulb(canvas, l, right - k * step_x, bottom, index++);
  for (int k = 0; k < down; ++k) PaintBulb(canvas, l, left, bottom - k * step_y, index++);
}

void PaintPlaque(Canvas& canvas, const Layout& l) {
  canvas.Fill(l.plaque, kBlack);
  if (l.mono) {
    canvas.Frame(l.plaque, 2, 1, 1);
  } else {
    canvas.Frame(l.plaque, 2, 2, 6);
    const Rect inner{l.plaque.x0 + 4, l.plaque.y0 + 3, l.plaque.x1 - 4, l.plaque.y1 - 3};
    canvas.Frame(inner, 1, 1, 4);
  }
}

// A few lines of script, words as bars; the middle one is the line being read.
void PaintScriptLines(Canvas& canvas, const Layout& l) {
  constexpr std::array<std::array<int, 4>, 5> kWords = {{
      {5, 3, 6, 4}, {3, 7, 2, 5}, {6, 2, 4, 6}, {4, 5, 3, 5}, {2, 6, 7, 0}}};
  constexpr std::array<int, 5> kShades = {8, 7, 15, 7, 8};
  constexpr int kReadingLine = 2;
  const int left = canvas.width() / 2 - 21 * l.word_width / 2;
  for (std::size_t n = 0; n < kWords.size(); ++n) {
    const int y = l.lines_top + static_cast<int>(n) * l.line_step;
    int x = left;
    for (int letters : kWords[n]) {
      if (letters == 0) continue;
      const Rect bar{x, y, x + letters * l.word_width - 3, y + l.line_height - 1};
      const bool solid = static_cast<int>(n) == kReadingLine;
      if (l.mono && !solid) {
        canvas.Dither(bar, 1);
      } else {
        canvas.Fill(bar, l.mono ? 1 : kShades[n]);
      }
      x += (letters + 1) * l.word_width;
    }
  }
  const int cue_y = l.lines_top + kReadingLine * l.line_step + l.line_height / 2;
  canvas.CueArrow(left - 10, cue_y, 12, std::max(1, l.line_height), l.mono ? 1 : 14);
}

}  // namespace

void DrawTitlePicture(Video& video) {
  Layout layout{};
  if (video.mode() == mode::kEgaHigh) {
    layout = HighLayout();
  } else if (video.mode() == mode::kCga2Color) {
    layout = LowLayout();
  } else {
    return;
  }
  Canvas canvas(video);
  PaintBand(canvas, layout);
  PaintBulbs(canvas, layout);
  PaintWord(canvas, "ScrollMarquee!", layout.title_top, layout.title);
  PaintWord(canvas, "Teleprompter", layout.subtitle_top, layout.subtitle);
  PaintPlaque(canvas, layout);
  PaintScriptLines(canvas, layout);
}

}  // namespace marquee
