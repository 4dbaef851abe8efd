// The script view the display keeps beside its picture: at every row of the 200-row
// screen, after every step, the line and glyph row it names must be exactly what the
// picture shows there, and a row it says holds nothing must be background. Checked on
// each screen, in both directions, mirrored, and across a change of row step.
#include <gtest/gtest.h>

#include <string>

#include "display/scroll_engine.h"
#include "display/section_jumps.h"
#include "display/status_report.h"
#include "display_fixture.h"
#include "machine/screen_picture.h"

namespace marquee {
namespace {

using namespace display_test;

struct Case {
  const char* name;
  AdapterKind adapter;
  std::int16_t fast;
  std::int16_t delay;
  // The delay from step 40 on (a change of row step in the middle of a line).
  std::int16_t later_delay;
  bool mirrored;
};

constexpr Case kCases[] = {
    {"16 colours", AdapterKind::Vga, 0, 30, 30, false},
    {"16 colours, EGA, two-row steps", AdapterKind::Ega, 0, 5, 5, false},
    {"16 colours, one-row then two-row steps", AdapterKind::Vga, 0, 30, 5, false},
    {"16 colours, mirrored", AdapterKind::Vga, 0, 5, 30, true},
    {"4 colours", AdapterKind::Cga, 0, 30, 30, false},
    {"4 colours, two-row steps", AdapterKind::Cga, 0, 5, 5, false},
    {"4 colours, two-row then one-row steps, mirrored", AdapterKind::Cga, 0, 5, 30, true},
    {"4 colours, fast scrolling", AdapterKind::Cga, 1, 20, 20, false},
};

// What a row of the picture must be, by the view: the glyph row it names drawn the way
// the display draws it, or background. A copy of the display's font, since preparing a
// line's glyphs changes it, prepared again only when the line changes.
class ViewDrawing {
 public:
  explicit ViewDrawing(const ScrollState& state) : drawn_(state) {}
  std::vector<int> Row(const Session& session, const std::optional<ScriptView::LineAt>& at) {
    std::vector<int> row(320, 0);  // 1: text
    if (!at) return row;
    if (at->number != prepared_) {
      PrepareLineGlyphs(session.buffer[at->number + kFirstTextLine - 1], drawn_.font);
      prepared_ = at->number;
    }
    const PixelRowMask mask = IncomingRowMask(drawn_, at->glyph_row);
    for (int x = 0; x < 320; ++x) {
      if (mask[static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8))) {
        row[static_cast<std::size_t>(x)] = 1;
      }
    }
    return row;
  }

 private:
  ScrollState drawn_;
  int prepared_ = -1;
};

// Compares every row. On the 4-colour screen the rows below the text area take parts
// of rows from the bank moves, which the view does not follow, and a reverse two-row
// step brings only the first 136 pixels of the area's last two rows.
void ExpectViewIsPicture(const Machine& machine, const Session& session, const ScrollState& state,
                         bool two_row_reverse, const std::string& when) {
  const ScriptView& view = machine.prompter.script_view();
  const bool colour4 = state.screen == DisplayScreen::Colour4;
  ViewDrawing drawing(state);
  // The picture as the monitor shows it: text where a pixel differs from row 0's
  // background, which the display never paints.
  Picture picture;
  RenderScreen(machine, RenderOptions{}, picture);
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  const std::uint32_t background = picture.pixels[0];
  for (int y = 0; y < 200; ++y) {
    if (colour4 && y >= 198) continue;
    const auto at = view.LineAtRow(y);
    if (at) {
      const LineText& line = session.buffer[at->number + kFirstTextLine - 1];
      for (int j = 1; j <= 22; ++j) {
        ASSERT_EQ(at->text[static_cast<std::size_t>(j - 1)], static_cast<std::uint8_t>(line.At(j)))
            << when << ", row " << y << ": the text of line " << at->number;
      }
    }
    const std::vector<int> expected = drawing.Row(session, at);
    std::vector<int> shown(320);
    for (int x = 0; x < 320; ++x) {
      shown[static_cast<std::size_t>(x)] = picture.pixels[static_cast<std::size_t>(y * 320 + x)] != background;
    }
    const int width = colour4 && two_row_reverse && y >= 196 ? 136 : 320;
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(shown[static_cast<std::size_t>(x)], expected[static_cast<std::size_t>(x)])
          << when << ", row " << y << ", x " << x << ": the view says "
          << (at ? "line " + std::to_string(at->number) + " glyph row " + std::to_string(at->glyph_row)
                 : std::string("nothing"));
    }
  }
}

TEST(ScriptView, NamesWhatThePictureShowsAtEveryRowAfterEveryStep) {
  for (const Case& c : kCases) {
    for (const int direction : {1, -1}) {
      SCOPED_TRACE(std::string(c.name) + (direction > 0 ? ", forward" : ", reverse"));
      DisplayRig rig(c.adapter);
      rig.Script(60);
      rig.session.startup.FastScroll = c.fast;
      rig.session.settings.DefaultDelay = c.delay;
      rig.session.settings.RegularMirror = c.mirrored ? 0 : 1;
      const int first_line = direction > 0 ? 25 : 45;
      rig.session.editor.CurrentLine = static_cast<std::int16_t>(first_line);
      ScrollState state;
      state.DisplayEnd = kFirstTextLine + 59;
      ASSERT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
      InitialFill(rig.machine, rig.session, state);
      ExpectViewIsPicture(rig.machine, rig.session, state, false, "after the fill");
      const auto top = rig.machine.prompter.script_view().TopLine();
      ASSERT_TRUE(top.has_value());
      EXPECT_EQ(top->number, first_line - (kFirstTextLine - 1)) << "the fill's first line at the top";
      EXPECT_EQ(top->glyph_row, 1);
      if (direction < 0) {
        state.GlyphRow = kLastGlyphRow;  // as a turn at the bottom end leaves it
        SetReverse(state);
      }
      ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));
      // Far enough that every line of the fill has left and new ones stand everywhere.
      bool two_row_reverse = false;
      for (int i = 0; i < 210; ++i) {
        if (i == 40) rig.session.settings.DefaultDelay = c.later_delay;
        const bool two_rows = RowStep(rig.session.settings.DefaultDelay, c.fast == 1) == 2;
        if (DrawAndMove(rig.machine, rig.session, state)) {
          two_row_reverse = two_row_reverse || (two_rows && direction < 0);
          // Every step through the first lines and the change of row step, then every
          // fifth, until the lines of the fill have all gone.
          if (i < 110 || i % 5 == 0) {
            ExpectViewIsPicture(rig.machine, rig.session, state, two_row_reverse,
                                "step " + std::to_string(i));
          }
        }
        ASSERT_FALSE(LineEnd(rig.machine, rig.session, state)) << "step " << i;
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST(ScriptView, AJumpRefillsTheViewWithTheSectionAtTheTop) {
  DisplayRig rig;
  for (int i = 0; i < 40; ++i) {
    // Sections of eight lines: seven with text and a blank one.
    if (i % 8 != 7) rig.session.buffer[kFirstTextLine + i] = "Scene " + std::to_string(i / 8 + 1);
  }
  ScrollState state;
  state.DisplayEnd = kFirstTextLine + 38;
  ASSERT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
  InitialFill(rig.machine, rig.session, state);
  ReportShowing(rig.machine, rig.session, state);
  EXPECT_EQ(rig.machine.prompter.section(), 1);
  ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));
  ASSERT_FALSE(JumpToSection(rig.machine, rig.session, state, SectionJump::Next));
  const auto top = rig.machine.prompter.script_view().TopLine();
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->number, 9) << "the second section starts at the ninth line";
  EXPECT_EQ(rig.machine.prompter.section(), 2);
  ExpectViewIsPicture(rig.machine, rig.session, state, false, "after the jump");
}

}  // namespace
}  // namespace marquee
