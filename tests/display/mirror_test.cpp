// The mirrored display (RegularMirror 0): every row the display draws is turned left to
// right in video memory, so the picture is the regular one flipped, however it scrolls.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/scroll_engine.h"
#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

TEST(MirroredRow, EveryPixelGoesToItsOppositeColumn) {
  for (int x : {0, 1, 7, 8, 5, 160, 312, 319}) {
    PixelRowMask mask{};
    mask[static_cast<std::size_t>(x / 8)] = static_cast<std::uint8_t>(0x80 >> (x % 8));
    const PixelRowMask turned = MirroredRow(mask);
    const int to = 319 - x;
    PixelRowMask expected{};
    expected[static_cast<std::size_t>(to / 8)] = static_cast<std::uint8_t>(0x80 >> (to % 8));
    EXPECT_EQ(turned, expected) << "x " << x;
    EXPECT_EQ(MirroredRow(turned), mask);
  }
}

struct MirrorRun {
  AdapterKind adapter;
  std::int16_t fast;
  std::int16_t delay;  // 30: one-row steps, 5: two-row steps (always two with FastScroll)
};

// Runs the same display twice, regular and mirrored, through the fill, 70 steps
// forward, 45 in reverse and 40 forward again (so the turned picture crosses lines and
// both changes of direction), and compares the two pictures after each part. Returns
// the rows in which they differ from an exact flip.
std::set<int> RowsThatDifferFromTheFlip(const MirrorRun& run) {
  DisplayRig regular(run.adapter);
  DisplayRig mirrored(run.adapter);
  ScrollState states[2];
  DisplayRig* rigs[2] = {&regular, &mirrored};
  for (int i = 0; i < 2; ++i) {
    DisplayRig& rig = *rigs[i];
    rig.Script(30);
    rig.session.editor.CurrentLine = 14;
    rig.session.startup.FastScroll = run.fast;
    rig.session.settings.DefaultDelay = run.delay;
    rig.session.settings.RegularMirror = i == 0 ? 1 : 0;
    states[i].DisplayEnd = 40;
    EXPECT_EQ(EnterDisplayMode(rig.machine, rig.session, states[i]), EnterStatus::Ready);
    InitialFill(rig.machine, rig.session, states[i]);
    EXPECT_EQ(states[i].mirrored, i == 1);
  }
  std::set<int> differing;
  auto compare = [&](const std::string& when) {
    int drawn = 0;
    for (int y = 0; y < 200; ++y) {
      const auto a = ScreenRow(regular.machine, y);
      const auto b = ScreenRow(mirrored.machine, y);
      for (int x = 0; x < 320; ++x) {
        drawn += a[static_cast<std::size_t>(x)] != 0;
        if (b[static_cast<std::size_t>(x)] != a[static_cast<std::size_t>(319 - x)]) {
          differing.insert(y);
          break;
        }
      }
    }
    EXPECT_GT(drawn, 1000) << when << ": the picture should hold text";
  };
  auto steps = [&](int count, bool reverse) {
    for (int i = 0; i < 2; ++i) {
      if (reverse) SetReverse(states[i]); else SetForward(states[i]);
      for (int n = 0; n < count; ++n) {
        DrawAndMove(rigs[i]->machine, rigs[i]->session, states[i]);
        LineEnd(rigs[i]->machine, rigs[i]->session, states[i]);
      }
    }
  };
  compare("after the fill");
  steps(70, false);
  compare("forward");
  steps(45, true);
  compare("reverse");
  steps(40, false);
  compare("forward again");
  EXPECT_EQ(regular.session.editor.CurrentLine, mirrored.session.editor.CurrentLine);
  return differing;
}

TEST(MirroredDisplay, IsTheRegularPictureFlippedOnTheSixteenColourScreen) {
  for (std::int16_t delay : {std::int16_t{30}, std::int16_t{5}}) {
    EXPECT_EQ(RowsThatDifferFromTheFlip({AdapterKind::Vga, 0, delay}), std::set<int>{})
        << "delay " << delay;
  }
}

// The 4-colour screen's moves carry part of a row at the bottom edge (the first 128 or
// 136 pixels of a row): those pixels are moved alike in both pictures, so there the mirrored
// picture is not the flip of the regular one. Nowhere else.
TEST(MirroredDisplay, OnTheFourColourScreenOnlyTheEdgeRowsOfThePartialMovesDiffer) {
  for (const MirrorRun& run : {MirrorRun{AdapterKind::Cga, 0, 30}, MirrorRun{AdapterKind::Cga, 0, 5},
                         MirrorRun{AdapterKind::Cga, 1, 30}}) {
    const std::set<int> rows = RowsThatDifferFromTheFlip(run);
    // The carried bytes land in rows 196..199, at the bottom edge of the text area.
    EXPECT_FALSE(rows.empty()) << "fast " << run.fast << " delay " << run.delay;
    for (int y : rows) {
      EXPECT_GE(y, 196) << "fast " << run.fast << " delay " << run.delay << " row " << y;
    }
  }
}

}  // namespace
}  // namespace marquee
