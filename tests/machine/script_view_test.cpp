// The script view's own rules, apart from the display: rows outside the screen and
// values outside their ranges leave nothing behind, moves keep what they carry, and a
// text is never given to a row that shows another line, even when more lines are
// painted than the table keeps.
#include "machine/script_view.h"

#include <gtest/gtest.h>

#include <string>

namespace marquee {
namespace {

ScriptView::LineBytes Text(int n) {
  ScriptView::LineBytes bytes;
  bytes.fill(' ');
  const std::string s = "line " + std::to_string(n);
  for (std::size_t i = 0; i < s.size(); ++i) bytes[i] = static_cast<std::uint8_t>(s[i]);
  return bytes;
}

TEST(ScriptViewRules, PaintsOnlyWhatItCanSay) {
  const struct {
    int y, number, glyph_row;
    bool kept;
  } cases[] = {
      {0, 1, 0, true},     {199, 9999, 32, true}, {-1, 1, 1, false},   {200, 1, 1, false},
      {50, 0, 1, false},   {50, -3, 1, false},    {50, 40000, 1, false}, {50, 1, -1, false},
      {50, 1, 33, false},
  };
  for (const auto& c : cases) {
    ScriptView view;
    view.Clear(1, 198);
    view.Paint(c.y, c.number, c.glyph_row, Text(c.number));
    const auto at = view.LineAtRow(c.y);
    EXPECT_EQ(at.has_value(), c.kept) << c.y << " " << c.number << " " << c.glyph_row;
    if (at) {
      EXPECT_EQ(at->number, c.number);
      EXPECT_EQ(at->glyph_row, c.glyph_row);
      EXPECT_EQ(at->text, Text(c.number));
    }
  }
}

TEST(ScriptViewRules, MovesCarryRowsAndBringNothingFromOutside) {
  ScriptView view;
  view.Clear(1, 198);
  for (int y = 0; y < 200; ++y) view.Paint(y, y / 32 + 1, y % 32 + 1, Text(y / 32 + 1));
  ScriptView up = view;
  up.Move(1, 198, 2);
  ScriptView down = view;
  down.Move(1, 198, -2);
  for (int y = 0; y < 200; ++y) {
    const bool moved = y >= 1 && y < 198;
    EXPECT_EQ(up.LineAtRow(y), view.LineAtRow(moved ? y + 2 : y)) << y;
    const auto down_at = down.LineAtRow(y);
    if (moved && y - 2 < 0) {
      EXPECT_FALSE(down_at.has_value()) << y;
    } else {
      EXPECT_EQ(down_at, view.LineAtRow(moved ? y - 2 : y)) << y;
    }
  }
  ScriptView far = view;
  far.Move(1, 198, 1000);
  for (int y = 1; y < 198; ++y) EXPECT_FALSE(far.LineAtRow(y).has_value()) << y;
  EXPECT_TRUE(far.LineAtRow(0).has_value()) << "outside the move";
  EXPECT_EQ(*view.TopRow(), 1) << "the top of the text area, not row 0";
}

TEST(ScriptViewRules, MoreLinesThanTheTableKeepsNeverMixTexts) {
  ScriptView view;
  view.Clear(0, 200);
  // A line every ten rows: twenty lines, twice what the table keeps.
  for (int y = 0; y < 200; ++y) view.Paint(y, y / 10 + 1, 1, Text(y / 10 + 1));
  int kept = 0;
  for (int y = 0; y < 200; ++y) {
    if (const auto at = view.LineAtRow(y)) {
      ++kept;
      EXPECT_EQ(at->number, y / 10 + 1) << y;
      EXPECT_EQ(at->text, Text(y / 10 + 1)) << y;
    }
  }
  EXPECT_EQ(kept, ScriptView::kSlots * 10);
  // Once rows let go of their lines, the table takes new ones.
  view.Clear(0, 200);
  view.Paint(5, 77, 3, Text(77));
  ASSERT_TRUE(view.LineAtRow(5).has_value());
  EXPECT_EQ(view.LineAtRow(5)->text, Text(77));
}

}  // namespace
}  // namespace marquee
