// What the display reports for the reading aids: on screen or not, paused, the rows
// still to come and the measured speed, so that the time left it gives agrees with the
// time the rest of the script really takes.
#include "display/status_report.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display/display_control.h"
#include "display/section_jumps.h"
#include "display_fixture.h"
#include "screen/scan_codes.h"

namespace marquee {
namespace {

using namespace display_test;

constexpr Nanos ms(long long n) { return n * kMillisecond; }

TEST(RowsLeft, CountsToTheEndInEachDirection) {
  DisplayRig rig;
  rig.Script(40);
  ScrollState state;
  state.DisplayEnd = 50;
  rig.session.editor.CurrentLine = 30;
  state.GlyphRow = 10;
  EXPECT_EQ(RowsLeft(rig.session, state), 20 * 32 + 22);
  SetReverse(state);
  // The incoming line at the top is line 24; FirstTextLine (11) comes in last.
  EXPECT_EQ(RowsLeft(rig.session, state), 13 * 32 + 10);
  rig.session.editor.CurrentLine = kFirstTextLine + 6;
  state.GlyphRow = 0;
  EXPECT_EQ(RowsLeft(rig.session, state), 0);
}

// Scrolls a 60-line script from the first line, reads the time left after a few
// seconds and checks it against the time the display then takes to the end.
TEST(StatusReport, TheTimeLeftAgreesWithTheTimeTheRestTakes) {
  struct Case {
    AdapterKind adapter;
    std::int16_t delay;
    std::int16_t fast;
  };
  for (const Case& c : {Case{AdapterKind::Vga, 30, 0}, Case{AdapterKind::Vga, 5, 0},
                        Case{AdapterKind::Vga, 60, 0}, Case{AdapterKind::Cga, 30, 0},
                        Case{AdapterKind::Vga, 20, 1}}) {
    SCOPED_TRACE("delay " + std::to_string(c.delay) + " fast " + std::to_string(c.fast));
    DisplayRig rig(c.adapter);
    rig.Script(60);
    rig.session.settings.DefaultDelay = c.delay;
    rig.session.startup.FastScroll = c.fast;
    const PrompterStatus& status = rig.machine.prompter;
    double predicted_seconds = -1;
    Nanos read_at = 0;
    Nanos end_at = -1;
    bool seen_showing = false;
    rig.host.KeyAt(ms(100), {' ', 57});  // the go
    rig.host.on_poll = [&](Machine& m) {
      const Nanos now = m.clock.Now();
      seen_showing = seen_showing || status.showing();
      if (predicted_seconds < 0 && now >= ms(3'000) && status.RowsPerSecond() > 0) {
        predicted_seconds = status.rows_left() / status.RowsPerSecond();
        read_at = now;
        EXPECT_FALSE(status.paused());
        EXPECT_EQ(status.lines(), 60);
      }
      if (end_at < 0 && predicted_seconds >= 0 && status.rows_left() == 0) {
        end_at = now;
        m.PressKey({27, 1});  // Esc at the end
      }
    };
    EXPECT_EQ(StartDisplay(rig.machine, rig.session), Next::DrawEditorScreen);
    EXPECT_TRUE(seen_showing);
    EXPECT_FALSE(status.showing()) << "left, the display is no longer on screen";
    ASSERT_GT(predicted_seconds, 1.0);
    const double took = static_cast<double>(end_at - read_at) / kSecond;
    EXPECT_NEAR(took, predicted_seconds, 0.05 * predicted_seconds);
  }
}

TEST(StatusReport, PausedWhileWaitingAndInAPauseAndTheSpeedHolds) {
  DisplayRig rig;
  rig.Script(60);
  const PrompterStatus& status = rig.machine.prompter;
  std::vector<std::pair<Nanos, bool>> paused_at;
  double speed_before = 0;
  double speed_in_pause = 0;
  rig.host.KeyAt(ms(1'000), {' ', 57});  // the go
  rig.host.At(ms(3'000), [&](Machine& m) {
    speed_before = status.RowsPerSecond();
    m.PressKey({' ', 57});  // pause
  });
  rig.host.At(ms(4'000), [&](Machine&) { speed_in_pause = status.RowsPerSecond(); });
  rig.host.KeyAt(ms(6'000), {'a', 30});  // on
  rig.host.KeyAt(ms(7'000), {27, 1});
  rig.host.on_poll = [&](Machine& m) {
    if (paused_at.empty() || paused_at.back().second != status.paused()) {
      paused_at.push_back({m.clock.Now(), status.paused()});
    }
  };
  StartDisplay(rig.machine, rig.session);
  // Paused until the go, scrolling, paused from 3 s to 6 s, scrolling.
  ASSERT_EQ(paused_at.size(), 4u);
  EXPECT_TRUE(paused_at[0].second);
  EXPECT_GE(paused_at[1].first, ms(1'000));
  EXPECT_TRUE(paused_at[2].second);
  EXPECT_GE(paused_at[2].first, ms(3'000));
  EXPECT_GE(paused_at[3].first, ms(6'000));
  EXPECT_GT(speed_before, 0);
  EXPECT_EQ(speed_in_pause, speed_before);
}

// A whole run on the test host: the phase goes through the wait for the go, the
// countdown, scrolling, a pause and an end; the delay in use follows the keys, the
// direction a turn, and the section a jump.
TEST(StatusReport, PhaseDelayDirectionAndSectionFollowTheRun) {
  DisplayRig rig;
  for (int i = 0; i < 40; ++i) {
    // Sections of eight lines: seven with text, then a blank one.
    if (i % 8 != 7) rig.session.buffer[kFirstTextLine + i] = "Scene " + std::to_string(i / 8 + 1);
  }
  rig.session.settings.Spare1 = 2;  // a countdown of two seconds
  const PrompterStatus& status = rig.machine.prompter;
  struct Seen {
    DisplayPhase phase;
    bool paused;
    int delay;
    int direction;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  int section_before_jump = 0;
  int section_after_jump = 0;
  int top_after_jump = 0;
  rig.host.KeyAt(ms(500), {' ', scan::kSpace});  // the go
  rig.host.KeyAt(ms(4'000), {'=', scan::kEquals});
  rig.host.KeyAt(ms(4'500), {0, scan::kEnd});
  rig.host.KeyAt(ms(5'000), {' ', scan::kSpace});  // pause
  rig.host.KeyAt(ms(6'000), {'a', 30});            // and on
  rig.host.At(ms(6'500), [&](Machine& m) {
    section_before_jump = status.section();
    m.PressKey({']', scan::kRightBracket});
  });
  rig.host.At(ms(6'600), [&](Machine&) {
    section_after_jump = status.section();
    top_after_jump = status.script_view().TopLine()->number;
  });
  rig.host.KeyAt(ms(7'000), {8, scan::kBackspace});  // turn
  rig.host.KeyAt(ms(7'500), {0, scan::kHome});       // fastest, to the top end
  rig.host.KeyAt(ms(20'000), {27, scan::kEsc});
  int polls_showing = 0;
  int section_wrong = 0;  // or the screen not the display's
  rig.host.on_poll = [&](Machine&) {
    if (!status.showing()) return;
    ++polls_showing;
    if (status.program().screen() != ProgramScreen::Display) ++section_wrong;
    // Forward and back, the section stays that of the line at the top.
    const auto top = status.script_view().TopLine();
    if (!top || status.section() != SectionOf(rig.session.buffer, top->number + kFirstTextLine - 1)) {
      ++section_wrong;
    }
    const Seen now{status.phase(), status.paused(), status.delay(), status.direction()};
    if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
  };
  StartDisplay(rig.machine, rig.session);
  using P = DisplayPhase;
  const std::vector<Seen> expected = {
      {P::Waiting, true, 30, 1},  {P::Countdown, true, 30, 1}, {P::Scrolling, false, 30, 1},
      {P::Scrolling, false, 29, 1}, {P::Scrolling, false, 70, 1}, {P::Paused, true, 70, 1},
      {P::Scrolling, false, 70, 1}, {P::Scrolling, false, 70, -1}, {P::Scrolling, false, 0, -1},
      {P::AtEnd, true, 0, -1},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].phase, expected[i].phase) << i;
    EXPECT_EQ(seen[i].paused, expected[i].paused) << i;
    EXPECT_EQ(seen[i].delay, expected[i].delay) << i;
    EXPECT_EQ(seen[i].direction, expected[i].direction) << i;
  }
  EXPECT_GT(polls_showing, 100);
  EXPECT_EQ(section_wrong, 0) << "of " << polls_showing << " polls";
  // The jump put the next section's first line at the top of the text area.
  EXPECT_EQ(section_after_jump, section_before_jump + 1);
  EXPECT_EQ((top_after_jump - 1) % 8, 0) << "line " << top_after_jump << " starts a section";
  EXPECT_EQ(section_after_jump, (top_after_jump - 1) / 8 + 1);
  EXPECT_FALSE(status.showing());
  EXPECT_EQ(status.section(), 0) << "left, the display reports nothing";
  EXPECT_EQ(status.delay(), -1);
}

TEST(SectionOf, CountsTheSectionStartsUpToTheLine) {
  TextBuffer buffer;
  buffer[kFirstTextLine] = "a";
  buffer[kFirstTextLine + 2] = "b";  // after a blank line: the second section
  buffer[kFirstTextLine + 3] = "c";
  buffer[kFirstTextLine + 6] = "d";  // after two blank lines: the third
  const struct {
    int line;
    int section;
  } cases[] = {{kFirstTextLine, 1},     {kFirstTextLine + 1, 1}, {kFirstTextLine + 2, 2},
               {kFirstTextLine + 5, 2}, {kFirstTextLine + 6, 3}, {kLastTextLine + 5, 3}};
  for (const auto& c : cases) EXPECT_EQ(SectionOf(buffer, c.line), c.section) << c.line;
}

}  // namespace
}  // namespace marquee
