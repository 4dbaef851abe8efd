#include "startup/title.h"

#include <gtest/gtest.h>

#include <set>

#include "session.h"
#include "startup/title_picture.h"
#include "test_host.h"

namespace marquee {
namespace {

// What the screen held at the first poll of the title's wait.
struct Seen {
  std::uint8_t mode = 0;
  std::set<int> colours;          // over the whole screen
  std::set<int> version_colours;  // in the cells of row 16, columns 30 to 46
  int version_lit = 0;            // lit pixels in those cells
};

Seen Look(Machine& m, int cell_height) {
  Seen seen;
  seen.mode = m.video.mode();
  for (int y = 0; y < m.video.Height(); ++y) {
    for (int x = 0; x < m.video.Width(); ++x) {
      const int c = m.video.Pixel(x, y);
      seen.colours.insert(c);
      if (y >= 15 * cell_height && y < 16 * cell_height && x >= 29 * 8 && x < 46 * 8) {
        seen.version_colours.insert(c);
        if (c != 0) ++seen.version_lit;
      }
    }
  }
  return seen;
}

Nanos WaitRound(const Machine& m) { return m.clock.LinesToNanos(25 * (40 + 1)); }

TEST(ShowTitle, EgaClassDrawsSixteenColoursAndWritesTheVersionInWhite) {
  for (std::int16_t video_class : {kVideoClassVga, kVideoClassEga}) {
    Machine m(MachineConfig{AdapterKind::Vga, true});
    testing::TestHost host;
    host.Attach(m);
    Seen seen;
    ProgramScreen screen = ProgramScreen::Other;
    host.Then([&](Machine& machine) {
      seen = Look(machine, 14);
      screen = machine.prompter.program().screen();
    });
    ShowTitle(m, video_class);
    EXPECT_EQ(screen, ProgramScreen::Title) << "what a remote reads while it shows";
    EXPECT_EQ(seen.mode, mode::kEgaHigh);
    EXPECT_GE(seen.colours.size(), 8u) << "a picture in many colours";
    EXPECT_EQ(seen.version_colours, (std::set<int>{0, 15}));
    EXPECT_GT(seen.version_lit, 17 * 10);
    EXPECT_EQ(m.video.mode(), mode::kColorText);
  }
}

TEST(ShowTitle, CgaClassDrawsInTwoColours) {
  Machine m(MachineConfig{AdapterKind::Cga, true});
  testing::TestHost host;
  host.Attach(m);
  Seen seen;
  host.Then([&](Machine& machine) { seen = Look(machine, 8); });
  ShowTitle(m, kVideoClassCga);
  EXPECT_EQ(seen.mode, mode::kCga2Color);
  EXPECT_EQ(seen.colours, (std::set<int>{0, 1}));
  EXPECT_EQ(seen.version_colours, (std::set<int>{0, 1}));
  EXPECT_GT(seen.version_lit, 17 * 6);
  EXPECT_EQ(m.video.mode(), mode::kColorText);
}

TEST(ShowTitle, WithoutAKeyTheWaitIsTwoHundredDelays) {
  Machine m(MachineConfig{AdapterKind::Vga, true});
  const Nanos before = m.clock.Now();
  Nanos round = 0;
  testing::TestHost host;
  host.Then([&](Machine& machine) { round = WaitRound(machine); });
  host.Attach(m);
  ShowTitle(m, kVideoClassVga);
  EXPECT_NEAR(static_cast<double>(m.clock.Now() - before), 200.0 * static_cast<double>(round),
              200.0);
}

TEST(ShowTitle, AKeyEndsTheWaitAtTheEndOfTheCurrentDelayAndIsThrownAway) {
  Machine m(MachineConfig{AdapterKind::Ega, true});
  testing::TestHost host;
  Nanos round = 0;
  host.Then([&](Machine& machine) { round = WaitRound(machine); });
  for (int i = 0; i < 3; ++i) host.Then([](Machine&) {});
  host.Keys({Key{'x', 45}});  // fed at the fifth look
  host.Attach(m);
  const Nanos before = m.clock.Now();
  ShowTitle(m, kVideoClassEga);
  EXPECT_NEAR(static_cast<double>(m.clock.Now() - before), 5.0 * static_cast<double>(round), 10.0);
  EXPECT_TRUE(m.keyboard.empty());
}

TEST(DrawTitlePicture, LeavesTextModesAlone) {
  Machine m(MachineConfig{AdapterKind::Vga, true});
  m.video.SetMode(mode::kEga16Color);
  DrawTitlePicture(m.video);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(m.video.Pixel(x, y), 0);
  }
}

}  // namespace
}  // namespace marquee
