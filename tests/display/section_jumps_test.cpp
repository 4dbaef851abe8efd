// Sections and the jumps between them: where sections start, and a jump from each state
// the display can be in (scrolling either way, paused, at an end) to the section it
// names or, past the last or before the first, to that end of the script.
#include "display/section_jumps.h"

#include <gtest/gtest.h>

#include "display/display_control.h"
#include "display/live_controls.h"
#include "display/status_report.h"
#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

constexpr Key kCtrlPgDn{0, 118};
constexpr Key kCtrlPgUp{0, 132};
constexpr Key kNextBracket{']', 27};
constexpr Key kPreviousBracket{'[', 26};
constexpr Key kSpace{' ', 57};
constexpr Key kLetterA{'a', 30};
constexpr Key kEsc{27, 1};

constexpr Nanos ms(long long n) { return n * kMillisecond; }

TEST(Sections, StartAtTheFirstLineAndAfterEveryBlankLine) {
  TextBuffer buffer;
  for (int line = kFirstTextLine; line <= 40; ++line) buffer[line] = "text";
  buffer[15] = LineText{};  // one blank line: 16 starts a section
  buffer[20] = LineText{};  // two: 22 does, the blank 21 does not
  buffer[21] = LineText{};
  buffer[kFirstTextLine] = LineText{};  // the first line starts one even when blank
  const int starts[] = {kFirstTextLine, 12, 16, 22};
  for (int line = kFirstTextLine - 1; line <= 41; ++line) {
    const bool expected = std::find(std::begin(starts), std::end(starts), line) != std::end(starts);
    EXPECT_EQ(StartsSection(buffer, line), expected) << line;
  }
  EXPECT_EQ(SectionAfter(buffer, 16, 40), 22);
  EXPECT_EQ(SectionAfter(buffer, 22, 40), std::nullopt);
  EXPECT_EQ(SectionAfter(buffer, 12, 15), std::nullopt) << "none past the last line asked for";
  EXPECT_EQ(SectionBefore(buffer, 22), 16);
  EXPECT_EQ(SectionBefore(buffer, 17), 16);
  EXPECT_EQ(SectionBefore(buffer, kFirstTextLine), std::nullopt);
}

// A script of lines 11..50, with sections at 11, 20, 30 and 40, scrolling at delay 30
// after a fill at `top` and one step (forward) or a turn and one step (reverse).
struct JumpRig {
  explicit JumpRig(int top, bool reverse = false) {
    rig.Script(40);
    for (int blank : {19, 29, 39}) rig.session.buffer[blank] = LineText{};
    state.DisplayEnd = 50;
    rig.session.editor.CurrentLine = static_cast<std::int16_t>(top);
    EXPECT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
    InitialFill(rig.machine, rig.session, state);
    if (reverse) {
      // As the end-of-text turn leaves it: the six lines from `top` with the line above
      // coming in at the top.
      rig.session.editor.CurrentLine = static_cast<std::int16_t>(top + kLinesOnScreen);
      state.GlyphRow = kLastGlyphRow;
      SetReverse(state);
    }
    EXPECT_FALSE(AdvanceLine(rig.machine, rig.session, state));
    EXPECT_TRUE(DrawAndMove(rig.machine, rig.session, state));
  }
  Continue Poll() { return PollControls(rig.machine, rig.session, state); }
  int Top() const { return TopLine(rig.session, state); }

  DisplayRig rig;
  ScrollState state;
};

// Video memory as a display started at `line` shows it after its fill.
std::vector<std::uint8_t> FilledAt(int line) {
  JumpRig fresh(kFirstTextLine);
  fresh.rig.machine.memory.ClearGraphicsPlanes();
  fresh.rig.session.editor.CurrentLine = static_cast<std::int16_t>(line);
  InitialFill(fresh.rig.machine, fresh.rig.session, fresh.state);
  return VideoBytes(fresh.rig.machine);
}

TEST(JumpToSection, TheTableOfJumps) {
  struct Case {
    const char* what;
    int top;
    bool reverse;
    Key key;
    Continue outcome;
    int shown_from;       // the first line on the screen after the jump
    int current_line;     // CurrentLine after it
    int direction;
  };
  const Case cases[] = {
      {"next", 14, false, kCtrlPgDn, Continue::Scrolling, 20, 26, 1},
      {"next by ]", 14, false, kNextBracket, Continue::Scrolling, 20, 26, 1},
      {"next from a section's start", 20, false, kNextBracket, Continue::Scrolling, 30, 36, 1},
      {"previous goes to the section's own start", 25, false, kCtrlPgUp, Continue::Scrolling, 20, 26, 1},
      {"previous from a section's start", 20, false, kPreviousBracket, Continue::Scrolling, 11, 17, 1},
      {"past the last: the bottom end", 40, false, kCtrlPgDn, Continue::AtEnd, 45, 51, 1},
      {"before the first: the top end", kFirstTextLine, false, kCtrlPgUp, Continue::AtEnd,
       kFirstTextLine, kFirstTextLine + 5, -1},
      // In reverse the line above the section comes in at the top next.
      {"next while reversed", 22, true, kCtrlPgDn, Continue::Scrolling, 30, 35, -1},
      {"previous while reversed", 32, true, kPreviousBracket, Continue::Scrolling, 30, 35, -1},
      {"to the first section while reversed: the top end", 14, true, kCtrlPgUp, Continue::AtEnd,
       kFirstTextLine, kFirstTextLine + 5, -1},
      {"past the last while reversed", 42, true, kNextBracket, Continue::AtEnd, 45, 51, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JumpRig j(c.top, c.reverse);
    const auto delay = j.rig.session.settings.DefaultDelay;
    j.rig.machine.PressKey(c.key);
    EXPECT_EQ(j.Poll(), c.outcome);
    EXPECT_EQ(j.Top(), c.shown_from);
    EXPECT_EQ(j.rig.session.editor.CurrentLine, c.current_line);
    EXPECT_EQ(j.state.ScrollDirection, c.direction);
    EXPECT_EQ(j.rig.session.settings.DefaultDelay, delay) << "the speed stays";
    EXPECT_EQ(VideoBytes(j.rig.machine), FilledAt(c.shown_from)) << "refilled there";
    EXPECT_EQ(j.rig.machine.prompter.rows_left(), RowsLeft(j.rig.session, j.state))
        << "the time left follows at once";
  }
}

// The next step after a jump goes on from the section: forward the line below the six
// comes in at the bottom, in reverse the one above at the top.
TEST(JumpToSection, ScrollingGoesOnFromTheSection) {
  {
    JumpRig j(14);
    j.rig.machine.PressKey(kCtrlPgDn);
    ASSERT_EQ(j.Poll(), Continue::Scrolling);
    ASSERT_TRUE(DrawAndMove(j.rig.machine, j.rig.session, j.state));
    // The row drawn at the entry row has moved up one with the rest.
    EXPECT_EQ(ScreenRow(j.rig.machine, 195), ExpectedRow(j.rig.session.buffer[26], 1, 15));
    EXPECT_EQ(ScreenRow(j.rig.machine, 2), ExpectedRow(j.rig.session.buffer[20], 1, 15));
  }
  {
    JumpRig j(32, true);
    j.rig.machine.PressKey(kCtrlPgUp);
    ASSERT_EQ(j.Poll(), Continue::Scrolling);
    ASSERT_TRUE(DrawAndMove(j.rig.machine, j.rig.session, j.state));
    // The line above a section is the blank that starts it: blank comes in at the top
    // and the section's first row has moved down one.
    EXPECT_EQ(ScreenRow(j.rig.machine, 3), BlankRow());
    EXPECT_EQ(ScreenRow(j.rig.machine, 4), ExpectedRow(j.rig.session.buffer[30], 1, 15));
    EXPECT_EQ(j.rig.session.editor.CurrentLine + j.state.LineOffset, 29);
  }
}

// Paused stays paused: a jump in a key pause or a mouse pause refills at the section and
// the pause waits on; the key that ends it then does nothing else.
TEST(JumpToSection, WhilePausedThePauseGoesOn) {
  {
    JumpRig j(14);
    j.rig.machine.PressKey(kSpace);
    const Nanos t = j.rig.machine.clock.Now();
    j.rig.host.KeyAt(t + ms(500), kNextBracket);
    j.rig.host.KeyAt(t + ms(900), kNextBracket);
    j.rig.host.KeyAt(t + ms(2'000), kLetterA);
    EXPECT_EQ(j.Poll(), Continue::Scrolling);
    EXPECT_GE(j.rig.machine.clock.Now(), t + ms(2'000));
    EXPECT_EQ(j.Top(), 30);
    EXPECT_EQ(j.state.ScrollDirection, 1);
  }
  {
    JumpRig j(40);
    j.rig.machine.PressKey(kSpace);
    j.rig.host.KeyAt(j.rig.machine.clock.Now() + ms(500), kNextBracket);
    EXPECT_EQ(j.Poll(), Continue::AtEnd) << "past the last from a pause: the bottom end";
    EXPECT_EQ(j.rig.session.editor.CurrentLine, 51);
  }
  {
    JumpRig j(25);
    j.rig.machine.SetMouseButton(MouseButton::Left, true);
    j.rig.machine.SetMouseButton(MouseButton::Right, true);
    const Nanos t = j.rig.machine.clock.Now();
    j.rig.host.ButtonAt(t + ms(100), MouseButton::Left, false);
    j.rig.host.ButtonAt(t + ms(100), MouseButton::Right, false);
    j.rig.host.KeyAt(t + ms(1'500), kPreviousBracket);
    j.rig.host.KeyAt(t + ms(3'000), kLetterA);
    EXPECT_EQ(j.Poll(), Continue::Scrolling);
    EXPECT_GE(j.rig.machine.clock.Now(), t + ms(3'000));
    EXPECT_EQ(j.Top(), 20);
  }
}

// At an end the display stood still: a jump refills at the section, forward, and waits
// there as paused; a key goes on scrolling, Esc leaves. A jump past the end stays there.
TEST(JumpToSection, FromAnEndTheDisplayWaitsAtTheSection) {
  {
    JumpRig j(40);
    j.rig.machine.PressKey(kNextBracket);
    ASSERT_EQ(j.Poll(), Continue::AtEnd);
    const Nanos t = j.rig.machine.clock.Now();
    j.rig.host.KeyAt(t + ms(300), kNextBracket);  // past the end again: still there
    j.rig.host.KeyAt(t + ms(600), kPreviousBracket);
    j.rig.host.KeyAt(t + ms(2'000), kLetterA);
    EXPECT_EQ(EndOfText(j.rig.machine, j.rig.session, j.state), EndChoice::Jumped);
    EXPECT_GE(j.rig.machine.clock.Now(), t + ms(2'000));
    EXPECT_EQ(j.Top(), 40);
    EXPECT_EQ(j.state.ScrollDirection, 1);
    EXPECT_EQ(j.rig.session.editor.CurrentLine, 46);
  }
  {
    // The top end, reached in reverse: the next section, forward.
    JumpRig j(kFirstTextLine);
    j.rig.machine.PressKey(kCtrlPgUp);
    ASSERT_EQ(j.Poll(), Continue::AtEnd);
    const Nanos t = j.rig.machine.clock.Now();
    j.rig.host.KeyAt(t + ms(300), kCtrlPgDn);
    j.rig.host.KeyAt(t + ms(900), kEsc);
    EXPECT_EQ(EndOfText(j.rig.machine, j.rig.session, j.state), EndChoice::Leave);
    EXPECT_EQ(j.Top(), 20);
    EXPECT_EQ(j.state.ScrollDirection, 1);
  }
}

// A whole display: the jumps go on at the speed it had, with no new go, and Esc then
// hands the editor the line above the one coming in, as always.
TEST(JumpToSection, InAWholeDisplayNoNewGoIsWaitedFor) {
  JumpRig j(kFirstTextLine);
  j.rig.session.editor.CurrentLine = kFirstTextLine;
  j.rig.host.KeyAt(ms(100), kSpace);  // the go
  j.rig.host.KeyAt(ms(1'000), kCtrlPgDn);
  j.rig.host.KeyAt(ms(1'100), kCtrlPgDn);
  int line_at_2s = 0;
  j.rig.host.At(ms(2'000), [&](Machine& m) {
    line_at_2s = j.rig.session.editor.CurrentLine;
    m.PressKey(kEsc);
  });
  EXPECT_EQ(StartDisplay(j.rig.machine, j.rig.session), Next::DrawEditorScreen);
  // From 30 at the top: 36 came in after the jump, and scrolling went on for about a
  // second at delay 30 (0.6 s a line on the VGA).
  EXPECT_EQ(line_at_2s, 37);
  EXPECT_EQ(j.rig.session.editor.CurrentLine, 36);
}

}  // namespace
}  // namespace marquee
