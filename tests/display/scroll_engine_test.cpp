#include "display/scroll_engine.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

// What one screen row shows: glyph row `row` of text line `line`, or background.
struct Shown {
  int line = 0;
  int row = 0;
};

// The picture as the scroll should have left it, by screen row; rows not named are
// background.
using Picture = std::map<int, Shown>;

void ExpectPicture(const DisplayRig& rig, const Picture& picture, int attribute) {
  for (int y = 0; y < 200; ++y) {
    const auto it = picture.find(y);
    const auto expected = it == picture.end()
                              ? BlankRow()
                              : ExpectedRow(rig.session.buffer[it->second.line], it->second.row,
                                            attribute);
    ASSERT_EQ(ScreenRow(rig.machine, y), expected)
        << "row " << y
        << (it == picture.end() ? " (background)"
                                : " (line " + std::to_string(it->second.line) + " glyph row " +
                                      std::to_string(it->second.row) + ")");
  }
}

EnterStatus Enter(DisplayRig& rig, ScrollState& state) {
  state.DisplayEnd = static_cast<std::int16_t>(rig.session.buffer.LastNonBlank().value_or(kFirstTextLine));
  return EnterDisplayMode(rig.machine, rig.session, state);
}

// One scroll step without the poll: draw and move, then the line end.
bool Step(DisplayRig& rig, ScrollState& state) {
  DrawAndMove(rig.machine, rig.session, state);
  return LineEnd(rig.machine, rig.session, state);
}

TEST(EnterDisplayMode, LimitsTheLineAndChoosesTheScreen) {
  struct Case {
    AdapterKind adapter;
    std::int16_t video_class;
    std::int16_t fast;
    std::int16_t line_in;
    std::int16_t line_out;
    std::uint8_t mode;
    std::int16_t class_after;
  };
  const Case cases[] = {
      {AdapterKind::Vga, 1, 0, 40, 40, mode::kEga16Color, 1},
      {AdapterKind::Ega, 2, 0, kLastTextLine, kLastTextLine - 5, mode::kEga16Color, 2},
      {AdapterKind::Vga, 1, 0, kLastTextLine - 5, kLastTextLine - 5, mode::kEga16Color, 1},
      {AdapterKind::Vga, 1, 0, kLastTextLine - 4, kLastTextLine - 5, mode::kEga16Color, 1},
      {AdapterKind::Vga, 1, 0, 3, kFirstTextLine, mode::kEga16Color, 1},
      {AdapterKind::Cga, 4, 0, 12, 12, mode::kCga4Color, 4},
      {AdapterKind::Vga, 1, 1, 12, 12, mode::kCga4Color, 4},  // FastScroll forces the CGA class
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line_in);
    DisplayRig rig(c.adapter);
    rig.Script(3);
    rig.session.startup.VideoClass = c.video_class;
    rig.session.startup.FastScroll = c.fast;
    rig.session.editor.CurrentLine = c.line_in;
    ScrollState state;
    ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
    EXPECT_EQ(rig.session.editor.CurrentLine, c.line_out);
    EXPECT_EQ(rig.machine.video.mode(), c.mode);
    EXPECT_EQ(rig.session.startup.VideoClass, c.class_after);
    EXPECT_EQ(state.screen,
              c.mode == mode::kEga16Color ? DisplayScreen::Colour16 : DisplayScreen::Colour4);
  }
}

TEST(EnterDisplayMode, SetsThePaletteFromTheColoursInRange) {
  struct Case {
    std::int16_t text, back;
    int entry15, entry0;
  };
  // -1 leaves an entry as the mode set it; so does any other value outside 0..15.
  const Case cases[] = {{15, 0, 15, 0}, {14, 1, 14, 1}, {0, 15, 0, 15}, {-1, 4, 15, 4},
                        {2, -1, 2, 0},  {16, 99, 15, 0}, {-2, -32768, 15, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.text) + "/" + std::to_string(c.back));
    DisplayRig rig;
    rig.session.settings.TextColor = c.text;
    rig.session.settings.BackColor = c.back;
    ScrollState state;
    ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
    EXPECT_EQ(rig.machine.video.PaletteEntry(15), c.entry15);
    EXPECT_EQ(rig.machine.video.PaletteEntry(0), c.entry0);
  }
}

TEST(EnterDisplayMode, FourColourScreenKeepsTheModesColours) {
  DisplayRig rig(AdapterKind::Cga);
  rig.session.settings.TextColor = 4;
  rig.session.settings.BackColor = 1;
  ScrollState state;
  ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
  EXPECT_EQ(rig.machine.video.PaletteEntry(0), 0);
  EXPECT_EQ(rig.machine.video.PaletteEntry(3), 15);
}

TEST(EnterDisplayMode, AFontThatCannotBeReadChangesNothing) {
  DisplayRig rig;
  rig.session.startup.FastScroll = 1;
  rig.session.editor.CurrentLine = kLastTextLine;
  std::filesystem::remove(rig.dir.root() / kFontFileName);
  ScrollState state;
  EXPECT_EQ(Enter(rig, state), EnterStatus::FontFailed);
  EXPECT_TRUE(rig.machine.video.IsText());
  EXPECT_EQ(rig.session.editor.CurrentLine, kLastTextLine);
  EXPECT_EQ(rig.session.startup.VideoClass, 1);
}

TEST(EnterDisplayMode, TheFontIsReadAgainAtEveryStart) {
  DisplayRig rig;
  ScrollState state;
  ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
  EXPECT_EQ(state.font.Pattern(33, 5), TestPattern(33, 5));
  WriteFile(rig.dir.root() / kFontFileName, FontFileBytes(95 * 2, 6270));
  ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
  EXPECT_EQ(state.font.Pattern(33, 0), TestPattern(33, 0));
  EXPECT_EQ(state.font.Pattern(33, 5), 0);
}

TEST(InitialFill, DrawsSixLinesOnRows3To194) {
  for (AdapterKind adapter : {AdapterKind::Vga, AdapterKind::Cga}) {
    DisplayRig rig(adapter);
    rig.Script(20);
    rig.session.editor.CurrentLine = 14;
    ScrollState state;
    ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
    SetReverse(state);
    state.GlyphRow = 7;
    InitialFill(rig.machine, rig.session, state);
    Picture picture;
    for (int k = 0; k < 6; ++k) {
      for (int r = 1; r <= 32; ++r) picture[3 + 32 * k + (r - 1)] = {14 + k, r};
    }
    ExpectPicture(rig, picture, TextAttribute(state.screen));
    EXPECT_EQ(rig.session.editor.CurrentLine, 19);
    EXPECT_EQ(state.GlyphRow, 0);
    EXPECT_EQ(state.ScrollDirection, 1);
    EXPECT_EQ(state.EntryRow, 196);
    EXPECT_EQ(state.LineOffset, 0);
  }
}

TEST(InitialFill, FastScrollDrawsTheOddGlyphRowsOnEvenScreenRows) {
  DisplayRig rig;
  rig.Script(20);
  rig.session.startup.FastScroll = 1;
  ScrollState state;
  ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
  InitialFill(rig.machine, rig.session, state);
  Picture picture;
  for (int k = 0; k < 6; ++k) {
    for (int r = 1; r <= 31; r += 2) picture[4 + 32 * k + (r - 1)] = {kFirstTextLine + k, r};
  }
  ExpectPicture(rig, picture, 3);
  EXPECT_EQ(rig.session.editor.CurrentLine, kFirstTextLine + 5);
}

TEST(RowStep, OneRowFromDelay10WithoutFastScroll) {
  struct Case {
    std::int16_t delay, fast;
    int step;
  };
  const Case cases[] = {{0, 0, 2}, {9, 0, 2}, {10, 0, 1}, {11, 0, 1}, {500, 0, 1},
                        {-5, 0, 2}, {10, 1, 2}, {70, 1, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(RowStep(c.delay, c.fast == 1), c.step) << c.delay << "/" << c.fast;
  }
}

TEST(AdvanceLine, ReportsTheEndPastEitherEndOfTheText) {
  struct Case {
    int direction;
    std::int16_t line_before;
    std::int16_t display_end;
    bool end;
  };
  const Case cases[] = {
      {1, 29, 30, false},
      {1, 30, 30, true},  // the last non-blank line has come in completely
      {1, kLastTextLine, kLastTextLine, true},
      {-1, kFirstTextLine + 7, 30, false},
      {-1, kFirstTextLine + 6, 30, true},  // FirstTextLine has come in at the top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line_before);
    DisplayRig rig;
    ScrollState state;
    state.DisplayEnd = c.display_end;
    if (c.direction < 0) SetReverse(state);
    rig.session.editor.CurrentLine = c.line_before;
    const Nanos before = rig.machine.clock.Now();
    EXPECT_EQ(AdvanceLine(rig.machine, rig.session, state), c.end);
    EXPECT_EQ(rig.session.editor.CurrentLine, c.line_before + c.direction);
    // The stop at an end waits RetraceDelay 500: 12,525 lines.
    EXPECT_EQ(rig.machine.clock.Now() - before, c.end ? 398'010'741 : 0);
  }
}

TEST(AdvanceLine, ASixLineScriptIsWhollyShownAndEndsAtOnce) {
  DisplayRig rig;
  rig.Script(6);
  ScrollState state;
  ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
  InitialFill(rig.machine, rig.session, state);
  EXPECT_TRUE(AdvanceLine(rig.machine, rig.session, state));
}

TEST(ScrollStep, ARowStepChangeAtGlyphRow31SkipsToTheNextLine) {
  DisplayRig rig;
  rig.Script(30);
  ScrollState state;
  ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
  rig.session.editor.CurrentLine = 20;
  state.GlyphRow = 31;
  rig.session.settings.DefaultDelay = 9;  // two-row steps from here
  auto before = VideoBytes(rig.machine);
  const Nanos t = rig.machine.clock.Now();
  EXPECT_FALSE(DrawAndMove(rig.machine, rig.session, state));
  EXPECT_EQ(state.GlyphRow, 33);
  EXPECT_EQ(rig.machine.clock.Now(), t);
  EXPECT_EQ(VideoBytes(rig.machine), before);
  EXPECT_FALSE(LineEnd(rig.machine, rig.session, state));
  EXPECT_EQ(state.GlyphRow, 0);
  EXPECT_EQ(rig.session.editor.CurrentLine, 21);

  // The same in reverse: 1 - 2 gives -1, and the line above comes next.
  SetReverse(state);
  state.GlyphRow = 1;
  rig.session.settings.DefaultDelay = 5;
  EXPECT_FALSE(DrawAndMove(rig.machine, rig.session, state));
  EXPECT_EQ(state.GlyphRow, -1);
  EXPECT_FALSE(LineEnd(rig.machine, rig.session, state));
  EXPECT_EQ(state.GlyphRow, 32);
  EXPECT_EQ(rig.session.editor.CurrentLine, 20);
}

TEST(ScrollStep, LineEndsAfterRow32ForwardAndRow0InReverse) {
  struct Case {
    int direction;
    std::int16_t glyph_row;
    bool next_line;
    std::int16_t glyph_row_after;
  };
  const Case cases[] = {{1, 31, false, 31}, {1, 32, true, 0}, {-1, 1, false, 1},
                        {-1, 0, true, 32}};
  for (const auto& c : cases) {
    DisplayRig rig;
    ScrollState state;
    state.DisplayEnd = 100;
    if (c.direction < 0) SetReverse(state);
    rig.session.editor.CurrentLine = 50;
    state.GlyphRow = c.glyph_row;
    EXPECT_FALSE(LineEnd(rig.machine, rig.session, state));
    EXPECT_EQ(state.GlyphRow, c.glyph_row_after);
    EXPECT_EQ(rig.session.editor.CurrentLine, c.next_line ? 50 + c.direction : 50);
  }
}

// The scroll as a continuous strip: the filled rows, one background row where the first
// scrolled row meets them, then the scrolled rows; the screen shows the strip moved up
// by the rows scrolled so far.
struct ScrollCase {
  const char* name;
  AdapterKind adapter;
  std::int16_t delay;
  std::int16_t fast;
};

TEST(ScrollStep, ForwardScrollingShowsAContinuousStrip) {
  const ScrollCase cases[] = {
      {"16 colours, one-row steps", AdapterKind::Vga, 30, 0},
      {"16 colours, two-row steps", AdapterKind::Vga, 0, 0},
      {"4 colours, one-row steps", AdapterKind::Cga, 10, 0},
      {"4 colours, two-row steps", AdapterKind::Cga, 9, 0},
      {"4 colours, FastScroll", AdapterKind::Cga, 30, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayRig rig(c.adapter);
    rig.Script(40);
    rig.session.settings.DefaultDelay = c.delay;
    rig.session.startup.FastScroll = c.fast;
    ScrollState state;
    ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
    InitialFill(rig.machine, rig.session, state);
    ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));
    const int step = RowStep(rig.session.settings.DefaultDelay, rig.session.startup.FastScroll == 1);
    const int lines = 3;
    for (int i = 0; i < lines * 32 / step; ++i) ASSERT_FALSE(Step(rig, state));
    EXPECT_EQ(rig.session.editor.CurrentLine, kFirstTextLine + 6 + lines);

    // Positions on the strip, counted in screen rows before the first step.
    std::map<int, Shown> strip;
    for (int k = 0; k < 6; ++k) {
      for (int r = 1; r <= 32; ++r) {
        if (c.fast) {
          if (r % 2 == 1) strip[4 + 32 * k + (r - 1)] = {kFirstTextLine + k, r};
        } else {
          strip[3 + 32 * k + (r - 1)] = {kFirstTextLine + k, r};
        }
      }
    }
    for (int i = 0; i < lines * 32 / step; ++i) {
      const int line = kFirstTextLine + 6 + i * step / 32;
      const int row = (i * step) % 32 + step;
      if (c.fast) {
        strip[196 + 2 * i] = {line, row};
      } else if (step == 1) {
        strip[196 + i] = {line, row};
      } else {
        strip[196 + 2 * i] = strip[197 + 2 * i] = {line, row};
      }
    }
    const int moved = lines * 32;
    Picture picture;
    // The 4-colour screen moves rows 2..197 only.
    for (int y = state.screen == DisplayScreen::Colour16 ? 1 : 2; y <= 197; ++y) {
      const auto it = strip.find(y + moved);
      if (it != strip.end()) picture[y] = it->second;
    }
    ExpectPicture(rig, picture, TextAttribute(state.screen));
  }
}

// Changing direction keeps GlyphRow and CurrentLine: the first row drawn at the top is
// the one six line heights above where the bottom's rows stand.
TEST(ScrollStep, ReverseAfterForwardTurnsWithoutAJump) {
  for (AdapterKind adapter : {AdapterKind::Vga, AdapterKind::Cga}) {
    SCOPED_TRACE(static_cast<int>(adapter));
    DisplayRig rig(adapter);
    rig.Script(40);
    rig.session.settings.DefaultDelay = 20;
    ScrollState state;
    ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
    InitialFill(rig.machine, rig.session, state);
    ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));
    // Seven whole lines (the filled ones have left the screen) and ten rows of the
    // eighth: line 24 is coming in at glyph row 10.
    for (int i = 0; i < 7 * 32 + 10; ++i) ASSERT_FALSE(Step(rig, state));
    ASSERT_EQ(rig.session.editor.CurrentLine, 24);
    ASSERT_EQ(state.GlyphRow, 10);
    const auto bottom = ScreenRow(rig.machine, 195);
    EXPECT_EQ(bottom, ExpectedRow(rig.session.buffer[24], 10, TextAttribute(state.screen)));

    SetReverse(state);
    ASSERT_FALSE(Step(rig, state));
    EXPECT_EQ(state.GlyphRow, 9);
    // Line 18, row 9 came in at the top; line 24's row 10 moved down by one.
    EXPECT_EQ(ScreenRow(rig.machine, 3),
              ExpectedRow(rig.session.buffer[18], 9, TextAttribute(state.screen)));
    EXPECT_EQ(ScreenRow(rig.machine, 196), bottom);
    // Back to forward: row 10 of line 24 is drawn again exactly where it was.
    SetForward(state);
    ASSERT_FALSE(Step(rig, state));
    EXPECT_EQ(ScreenRow(rig.machine, 195), bottom);
    EXPECT_EQ(ScreenRow(rig.machine, 2),
              ExpectedRow(rig.session.buffer[18], 9, TextAttribute(state.screen)));
  }
}

// Reverse for a while and forward for as long again: with one-row steps every row of
// the text area is back as it was, on both screens, the scratch copies and the partial
// rows included.
TEST(ScrollStep, ThereAndBackAgainRestoresThePictureWithOneRowSteps) {
  const ScrollCase cases[] = {
      {"16 colours", AdapterKind::Vga, 30, 0},
      {"4 colours", AdapterKind::Cga, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayRig rig(c.adapter);
    rig.Script(40);
    rig.session.settings.DefaultDelay = c.delay;
    ScrollState state;
    ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
    InitialFill(rig.machine, rig.session, state);
    ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));
    for (int i = 0; i < 8 * 32 + 10; ++i) ASSERT_FALSE(Step(rig, state));
    std::vector<std::vector<int>> before;
    for (int y = 0; y <= 197; ++y) before.push_back(ScreenRow(rig.machine, y));
    const auto line = rig.session.editor.CurrentLine;

    // Across a line boundary and back.
    SetReverse(state);
    for (int i = 0; i < 40; ++i) ASSERT_FALSE(Step(rig, state));
    EXPECT_EQ(rig.session.editor.CurrentLine, line - 1);
    SetForward(state);
    for (int i = 0; i < 40; ++i) ASSERT_FALSE(Step(rig, state));
    EXPECT_EQ(rig.session.editor.CurrentLine, line);
    EXPECT_EQ(state.GlyphRow, 10);
    for (int y = 0; y <= 197; ++y) {
      ASSERT_EQ(ScreenRow(rig.machine, y), before[static_cast<std::size_t>(y)]) << "row " << y;
    }
  }
}

// With two-row steps the rows drawn in reverse land one screen row lower (FastScroll:
// two rows lower) on the line grid than the forward rows, so the first reverse step after
// forward draws its glyph row onto a row that still holds text: one screen row shows the
// two glyph rows together. The moves and the entry rows are as designed; this pins down
// what they do.
TEST(ScrollStep, TheFirstTwoRowStepInReverseOverlapsOneRowAtTheTop) {
  const ScrollCase cases[] = {
      {"16 colours, two-row steps", AdapterKind::Vga, 0, 0},
      {"4 colours, two-row steps", AdapterKind::Cga, 9, 0},
      {"4 colours, FastScroll", AdapterKind::Cga, 30, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayRig rig(c.adapter);
    rig.Script(40);
    rig.session.settings.DefaultDelay = c.delay;
    rig.session.startup.FastScroll = c.fast;
    ScrollState state;
    ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
    InitialFill(rig.machine, rig.session, state);
    ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));
    for (int i = 0; i < 8 * 16 + 5; ++i) ASSERT_FALSE(Step(rig, state));
    ASSERT_EQ(state.GlyphRow, 10);
    const LineText& top = rig.session.buffer[rig.session.editor.CurrentLine - 6];
    const int attribute = TextAttribute(state.screen);
    const auto row10 = ExpectedRow(top, 10, attribute);
    const auto row8 = ExpectedRow(top, 8, attribute);
    auto both = row10;
    for (std::size_t x = 0; x < both.size(); ++x) both[x] = std::max(row10[x], row8[x]);
    EXPECT_EQ(ScreenRow(rig.machine, 2), row10);

    SetReverse(state);
    ASSERT_FALSE(Step(rig, state));
    EXPECT_EQ(ScreenRow(rig.machine, 4), both);
    if (c.fast) {
      EXPECT_EQ(ScreenRow(rig.machine, 2), BlankRow());
    } else {
      EXPECT_EQ(ScreenRow(rig.machine, 3), row8);
      EXPECT_EQ(ScreenRow(rig.machine, 5), row10);
    }
  }
}

// The machine time of one step: the moves' video-bus time plus the wait.
TEST(ScrollStep, MachineTimeOfAStepIsTheBusTimePlusTheWait) {
  struct Case {
    AdapterKind adapter;
    std::int16_t fast;
    std::int16_t delay;
    int rows;
    Nanos step_time;
  };
  // 16 colours (VGA, 31,469 lines/s): one 7,880-byte move read and written, 1,970,000 ns.
  // 4 colours (CGA, 15,700 lines/s): 31,488 bytes of bus time, 3,936,000 ns;
  // FastScroll one 7,872-byte move, 1,968,000 ns.
  const Case cases[] = {
      {AdapterKind::Vga, 0, 0, 2, 1'970'000},                 // no wait
      {AdapterKind::Vga, 0, 9, 2, 1'970'000 + 7'944'326},     // RetraceDelay 9: 250 lines
      {AdapterKind::Vga, 0, 10, 1, 1'970'000},                // RetraceDelay 0: none
      {AdapterKind::Vga, 0, 11, 1, 1'970'000 + 1'588'865},    // RetraceDelay 1: 50 lines
      {AdapterKind::Cga, 0, 0, 2, 3'936'000},
      {AdapterKind::Cga, 0, 9, 2, 3'936'000 + 30'254'777},    // RetraceDelay 18: 475 lines
      {AdapterKind::Cga, 0, 10, 1, 3'936'000},
      {AdapterKind::Cga, 0, 11, 1, 3'936'000 + 3'184'713},
      {AdapterKind::Cga, 1, 0, 2, 1'968'000},
      {AdapterKind::Cga, 1, 9, 2, 1'968'000 + 30'254'777},    // RetraceDelay 18
      {AdapterKind::Cga, 1, 10, 2, 1'968'000 + 33'439'490},   // RetraceDelay 20: 525 lines
      {AdapterKind::Cga, 1, 11, 2, 1'968'000 + 36'624'204},   // RetraceDelay 22: 575 lines
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.adapter)) + " fast " + std::to_string(c.fast) +
                 " delay " + std::to_string(c.delay));
    DisplayRig rig(c.adapter);
    rig.Script(20);
    rig.session.settings.DefaultDelay = c.delay;
    rig.session.startup.FastScroll = c.fast;
    ScrollState state;
    ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
    InitialFill(rig.machine, rig.session, state);
    ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));
    EXPECT_EQ(RowStep(rig.session.settings.DefaultDelay, rig.session.startup.FastScroll == 1), c.rows);
    const Nanos before = rig.machine.clock.Now();
    ASSERT_TRUE(DrawAndMove(rig.machine, rig.session, state));
    EXPECT_EQ(rig.machine.clock.Now() - before, c.step_time);
  }
}

TEST(ScrollStep, HandEditedDelaysAtTheLimitsWaitLongNotShort) {
  DisplayRig rig(AdapterKind::Cga);
  rig.Script(20);
  rig.session.startup.FastScroll = 1;
  rig.session.settings.DefaultDelay = 32767;  // twice that does not fit 16 bits
  ScrollState state;
  ASSERT_EQ(Enter(rig, state), EnterStatus::Ready);
  InitialFill(rig.machine, rig.session, state);
  ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));
  const Nanos before = rig.machine.clock.Now();
  ASSERT_TRUE(DrawAndMove(rig.machine, rig.session, state));
  // RetraceDelay 32767: 819,200 lines at 15,700 a second.
  EXPECT_EQ(rig.machine.clock.Now() - before, 1'968'000 + 52'178'343'949);
}

}  // namespace
}  // namespace marquee
