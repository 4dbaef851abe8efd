// Which script line stands at each row of the prompter display's text area, and its
// text: the meaning of the picture beside the picture, for a front-end that reads the
// line at a height (a remote's reading line) or draws the text itself.
//
// The display tells the view what it paints and how it moves the area, so the view
// follows the picture row for row: after a fill the lines stand one row higher than
// the lines scrolled in later, and a row the display never painted holds no line. A
// row knows its line (counted from 1 as the editor counts) and the glyph row of that
// line it shows. The texts are kept once a line, in a fixed table: copying the
// view allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace marquee {

class ScriptView {
 public:
  static constexpr int kRows = 200;
  static constexpr int kLineLength = 22;
  // More lines than the area ever holds at once (six whole, two partly, a gap).
  static constexpr int kSlots = 10;
  using LineBytes = std::array<std::uint8_t, kLineLength>;  // CP437

  struct LineAt {
    int number = 0;     // the script line, from 1
    // The row of its glyphs this screen row shows: 0..32 (the font has 33; forward the
    // display draws 1..32, in reverse 0..31).
    int glyph_row = 0;
    LineBytes text{};
    friend bool operator==(const LineAt&, const LineAt&) = default;
  };

  // How the display draws its lines: the text and background colours (0xRRGGBB) and a
  // digest of the glyph patterns it draws with, so that a front-end drawing the text
  // itself knows the colours and can tell the shipped font from a user's own. Set when
  // the display enters its mode; a clear of the rows keeps it.
  struct Look {
    std::uint32_t text = 0xFFFFFF;
    std::uint32_t back = 0x000000;
    std::uint64_t font_digest = 0;
    friend bool operator==(const Look&, const Look&) = default;
  };
  void SetLook(const Look& look) { look_ = look; }
  const Look& look() const { return look_; }

  // Nothing stands anywhere; the text area is the rows [first, end).
  void Clear(int area_first, int area_end);
  // Row y now shows glyph row `glyph_row` of line `number` (a line that cannot be kept
  // leaves the row holding nothing). Rows outside 0..199 are ignored.
  void Paint(int y, int number, int glyph_row, const LineBytes& text);
  void ClearRow(int y);
  // A move of video memory: rows [first, end) take what rows y + `rows` held (the rows
  // move up when `rows` is positive); what comes from outside the screen holds nothing.
  void Move(int first, int end, int rows);

  int area_first() const { return area_first_; }
  int area_end() const { return area_end_; }
  std::optional<LineAt> LineAtRow(int row) const;
  // The first row of the area that holds a line, and what it holds: the line at the
  // top of the text area and the glyph row the area starts with.
  std::optional<int> TopRow() const;
  std::optional<LineAt> TopLine() const;

  friend bool operator==(const ScriptView&, const ScriptView&) = default;

 private:
  struct Slot {
    std::int16_t number = 0;  // 0: free
    LineBytes text{};
    friend bool operator==(const Slot&, const Slot&) = default;
  };
  struct Row {
    std::int8_t slot = -1;  // -1: nothing
    std::int8_t glyph_row = 0;
    friend bool operator==(const Row&, const Row&) = default;
  };
  int SlotFor(int number, const LineBytes& text);

  Look look_;
  std::int16_t area_first_ = 0;
  std::int16_t area_end_ = 0;
  std::array<Row, kRows> rows_{};
  std::array<Slot, kSlots> slots_{};
};

}  // namespace marquee
