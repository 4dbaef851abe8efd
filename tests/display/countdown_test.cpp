// The countdown after the go: its length on the machine's clock, the seconds the status
// tells meanwhile, Esc and any other key, a controller's buttons, and video memory left
// as the fill made it.
#include "display/countdown.h"

#include <gtest/gtest.h>

#include "display/display_control.h"
#include "display/live_controls.h"
#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

constexpr Key kEsc{27, 1};
constexpr Key kSpace{' ', 57};
constexpr Key kMinus{'-', 12};

constexpr Nanos ms(long long n) { return n * kMillisecond; }

TEST(CountdownSeconds, Spare1From1To60CountsAndAnythingElseIsNone) {
  const std::pair<std::int16_t, int> cases[] = {{0, 0}, {1, 1}, {5, 5}, {60, 60},
                                                {61, 0}, {-3, 0}, {32767, 0}};
  for (const auto& [spare, seconds] : cases) {
    Settings settings;
    settings.Spare1 = spare;
    EXPECT_EQ(settings.CountdownSeconds(), seconds) << spare;
  }
}

// A display of 40 lines from FirstTextLine with a countdown of three seconds; the go is
// given at 100 ms.
struct CountdownRig {
  explicit CountdownRig(std::int16_t seconds = 3) {
    rig.Script(40);
    rig.session.settings.Spare1 = seconds;
    rig.host.KeyAt(ms(100), kSpace);
    // What the status says at a few moments, and the video memory meanwhile.
    for (int at : {600, 1'600, 2'600, 3'050}) {
      rig.host.At(ms(at), [this, at](Machine& m) {
        seen[at] = m.prompter.countdown();
        paused[at] = m.prompter.paused();
        if (at == 600) memory_at_start = VideoBytes(m);
        if (at == 2'600) memory_later = VideoBytes(m);
      });
    }
    // The first step's moves are the first store into the area after the fill.
    rig.host.on_poll = [this](Machine& m) {
      if (first_step < 0 && m.video.panning().state().steps > 0) first_step = m.clock.Now();
    };
  }
  Next Run() { return StartDisplay(rig.machine, rig.session); }

  DisplayRig rig;
  std::map<int, int> seen;
  std::map<int, bool> paused;
  std::vector<std::uint8_t> memory_at_start;
  std::vector<std::uint8_t> memory_later;
  Nanos first_step = -1;
};

TEST(Countdown, WaitsItsSecondsOnTheMachineClockTellingTheSecondsLeft) {
  CountdownRig c;
  c.rig.host.KeyAt(ms(4'000), kEsc);
  EXPECT_EQ(c.Run(), Next::DrawEditorScreen);
  // The go at 100 ms (the first poll after it), three seconds, then AdvanceLine: the
  // first step comes three seconds and a step's time after the go.
  ASSERT_GE(c.first_step, 0);
  EXPECT_GE(c.first_step, ms(3'100));
  EXPECT_LT(c.first_step, ms(3'100) + ms(25));
  EXPECT_EQ(c.seen[600], 3);
  EXPECT_EQ(c.seen[1'600], 2);
  EXPECT_EQ(c.seen[2'600], 1);
  EXPECT_EQ(c.seen[3'050], 1);
  EXPECT_TRUE(c.paused[600]) << "the display waits meanwhile";
  EXPECT_EQ(c.memory_at_start, c.memory_later) << "the digits are not in video memory";
  EXPECT_EQ(c.rig.machine.prompter.countdown(), 0);
}

TEST(Countdown, EscLeavesAsWhileScrollingAndAnyOtherKeyStartsAtOnce) {
  {
    CountdownRig c;
    c.rig.host.KeyAt(ms(1'000), kEsc);
    EXPECT_EQ(c.Run(), Next::DrawEditorScreen);
    EXPECT_LT(c.rig.machine.clock.Now(), ms(1'100));
    EXPECT_LT(c.first_step, 0) << "nothing scrolled";
    // As Esc at the top end: the line above the last of the six shown.
    EXPECT_EQ(c.rig.session.editor.CurrentLine, kFirstTextLine + 4);
    EXPECT_EQ(c.rig.machine.prompter.countdown(), 0);
  }
  for (const Key key : {kMinus, kSpace, Key{0, 118}}) {
    SCOPED_TRACE(key.scan);
    CountdownRig c;
    c.rig.host.KeyAt(ms(1'000), key);
    c.rig.host.KeyAt(ms(3'000), kEsc);
    const auto delay = c.rig.session.settings.DefaultDelay;
    EXPECT_EQ(c.Run(), Next::DrawEditorScreen);
    ASSERT_GE(c.first_step, 0);
    EXPECT_GE(c.first_step, ms(1'000));
    EXPECT_LT(c.first_step, ms(1'100));
    // The key only started it: no slower, no pause, no jump.
    EXPECT_EQ(c.rig.session.settings.DefaultDelay, delay);
    EXPECT_FALSE(c.paused[1'600]);
    EXPECT_EQ(c.rig.session.editor.CurrentLine, kFirstTextLine + 5 + 3) << "about 1.9 s at 0.6 s a line";
  }
}

TEST(Countdown, AControllerButtonStartsItAndItsLeaveButtonLeaves) {
  for (const auto& [button, leaves] : {std::pair{1, false}, std::pair{4, false}, std::pair{3, true}}) {
    SCOPED_TRACE(button);
    CountdownRig c;
    c.rig.session.settings.JoystickControl = 1;
    c.rig.machine.game_port.Plug(true);
    c.rig.host.At(ms(1'000), [button = button](Machine& m) {
      m.game_port.SetButton(button, true);
      m.game_port.SetButton(button, false);
    });
    c.rig.host.KeyAt(ms(3'000), kEsc);
    EXPECT_EQ(c.Run(), Next::DrawEditorScreen);
    EXPECT_EQ(c.first_step < 0, leaves);
    if (!leaves) {
      EXPECT_LT(c.first_step, ms(1'100));
    }
  }
}

TEST(Countdown, NoneSetIsTheDisplayAsAlways) {
  for (const std::int16_t spare : {std::int16_t{0}, std::int16_t{61}, std::int16_t{-1}}) {
    SCOPED_TRACE(spare);
    CountdownRig c(spare);
    c.rig.host.KeyAt(ms(1'000), kEsc);
    EXPECT_EQ(c.Run(), Next::DrawEditorScreen);
    EXPECT_EQ(c.seen[600], 0);
    EXPECT_FALSE(c.paused[600]);
    ASSERT_GE(c.first_step, 0);
    EXPECT_LT(c.first_step, ms(125));
  }
}

// Each go counts down: after a restart at an end too.
TEST(Countdown, ARestartCountsDownAgain) {
  CountdownRig c(2);
  c.rig.session.buffer.Blank(kFirstTextLine + 6, kLastTextLine);  // six lines: at the end at once
  c.rig.host.KeyAt(ms(3'000), Key{0, 87});  // Shift+F4 at the end: restart
  c.rig.host.KeyAt(ms(3'200), kSpace);       // the go again
  int during = -1;
  c.rig.host.At(ms(4'600), [&](Machine& m) { during = m.prompter.countdown(); });
  c.rig.host.KeyAt(ms(6'000), kEsc);
  EXPECT_EQ(c.Run(), Next::DrawEditorScreen);
  EXPECT_EQ(during, 1);
}

}  // namespace
}  // namespace marquee
