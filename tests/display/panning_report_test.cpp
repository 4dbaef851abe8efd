// The display's reports to the panning register: the text area, and for every step how
// far the content went, when the moves began and when the next step is due. A
// presentation between two steps is only as good as these.
#include <gtest/gtest.h>

#include <vector>

#include "display/display_control.h"
#include "display/scroll_engine.h"
#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

struct Case {
  const char* name;
  AdapterKind adapter;
  std::int16_t fast;
  std::int16_t delay;
  int rows;  // screen rows a step moves
};

const Case kCases[] = {
    {"16 colours, one-row steps", AdapterKind::Ega, 0, 30, 1},
    {"16 colours, one-row steps, no wait", AdapterKind::Vga, 0, 10, 1},
    {"16 colours, two-row steps", AdapterKind::Vga, 0, 5, 2},
    {"4 colours, one-row steps", AdapterKind::Cga, 0, 30, 1},
    {"4 colours, two-row steps", AdapterKind::Cga, 0, 0, 2},
    {"FastScroll", AdapterKind::Cga, 1, 20, 2},
};

std::vector<std::vector<int>> Rows(const Machine& machine) {
  std::vector<std::vector<int>> rows;
  for (int y = 0; y < 200; ++y) rows.push_back(ScreenRow(machine, y));
  return rows;
}

TEST(PanningReport, EveryStepTellsItsRowsItsTimeAndWhenTheNextIsDue) {
  for (const Case& c : kCases) {
    for (const int direction : {1, -1}) {
      SCOPED_TRACE(std::string(c.name) + (direction > 0 ? ", forward" : ", reverse"));
      DisplayRig rig(c.adapter);
      rig.Script(60);
      rig.session.startup.FastScroll = c.fast;
      rig.session.settings.DefaultDelay = c.delay;
      rig.session.editor.CurrentLine = 30;
      ScrollState state;
      state.DisplayEnd = kFirstTextLine + 59;
      ASSERT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
      EXPECT_FALSE(rig.machine.video.panning().state().Scrolls()) << "a mode set clears it";
      InitialFill(rig.machine, rig.session, state);
      const PanningState filled = rig.machine.video.panning().state();
      EXPECT_EQ(filled.first_row, state.screen == DisplayScreen::Colour16 ? 1 : 2);
      EXPECT_EQ(filled.end_row, 198);
      EXPECT_EQ(filled.steps, 0u);
      if (direction < 0) {
        state.GlyphRow = kLastGlyphRow;  // as a turn at the bottom end leaves it
        SetReverse(state);
      }
      ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));

      std::vector<PanningState> reports;
      for (int i = 0; i < 20; ++i) {
        const auto before = Rows(rig.machine);
        ASSERT_TRUE(DrawAndMove(rig.machine, rig.session, state));
        const PanningState p = rig.machine.video.panning().state();
        const auto after = Rows(rig.machine);
        ASSERT_FALSE(p.in_step);
        ASSERT_EQ(p.run, filled.run);
        ASSERT_EQ(p.steps, static_cast<std::uint64_t>(i + 1));
        ASSERT_EQ(p.last_rows, direction * c.rows);
        ASSERT_EQ(p.position, static_cast<std::int64_t>(i + 1) * direction * c.rows);
        // The area's content moved by last_rows, away from the edge the rows enter at.
        for (int y = p.first_row + 4; y < p.end_row - 4; ++y) {
          ASSERT_EQ(after[static_cast<std::size_t>(y)], before[static_cast<std::size_t>(y + p.last_rows)])
              << "step " << i << ", row " << y;
        }
        reports.push_back(p);
        ASSERT_FALSE(LineEnd(rig.machine, rig.session, state));
      }
      for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        ASSERT_GT(reports[i].step_time, 0);
        ASSERT_EQ(reports[i + 1].last_step - reports[i].last_step, reports[i].step_time) << "step " << i;
      }
    }
  }
}

TEST(PanningReport, LeavingTheDisplayClearsTheArea) {
  DisplayRig rig(AdapterKind::Ega);
  rig.Script(20);
  bool seen = false;
  rig.host.on_poll = [&](Machine& m) { seen = seen || m.video.panning().state().steps > 0; };
  rig.host.KeyAt(100 * kMillisecond, Key{' ', 57});
  rig.host.KeyAt(2 * kSecond, Key{27, 1});
  StartDisplay(rig.machine, rig.session);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(rig.machine.video.panning().state().Scrolls());
}

}  // namespace
}  // namespace marquee
