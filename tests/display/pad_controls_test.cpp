// A game controller at the prompter display: the axis sets the speed, button 1 pauses
// and goes on, button 2 turns, button 3 leaves; nothing of it while joystick control is
// off or nothing is plugged in.
#include "display/pad_controls.h"

#include <gtest/gtest.h>

#include "display/display_control.h"
#include "display/live_controls.h"
#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

constexpr Nanos ms(long long n) { return n * kMillisecond; }

TEST(DelayForAxis, SpansTheLiveRangeOfDelays) {
  const std::pair<std::int16_t, std::int16_t> cases[] = {
      {-32768, 70}, {32767, 0}, {0, 35}, {-1, 35}, {-16384, 52}, {16384, 17},
      {-32300, 70}, {32300, 0}, {-31800, 69},
  };
  for (const auto& [axis, delay] : cases) EXPECT_EQ(DelayForAxis(axis), delay) << axis;
  // Monotonic: a pedal pressed further is never slower.
  for (int a = -32768; a + 97 <= 32767; a += 97) {
    EXPECT_GE(DelayForAxis(static_cast<std::int16_t>(a)),
              DelayForAxis(static_cast<std::int16_t>(a + 97)));
  }
}

// A display rig scrolling at line 30 of 40, with a controller plugged in and joystick
// control on.
struct PadRig {
  PadRig() {
    rig.Script(40);
    rig.session.editor.CurrentLine = 30;
    rig.session.settings.JoystickControl = 1;
    state.DisplayEnd = 50;
    EXPECT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
    pad().Plug(true);
  }
  GamePort& pad() { return rig.machine.game_port; }
  void Press(int button) {
    pad().SetButton(button, true);
    pad().SetButton(button, false);
  }
  Continue Poll() { return PollControls(rig.machine, rig.session, state); }
  DisplayRig rig;
  ScrollState state;
};

TEST(PadControls, TheAxisSetsTheSpeedOnlyWhenItMoves) {
  PadRig p;
  p.pad().SetAxis(32767);
  EXPECT_EQ(p.Poll(), Continue::Scrolling);
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 0);
  // The keys still change the speed while the axis stays where it is.
  p.rig.machine.PressKey({'-', 12});
  p.Poll();
  p.Poll();
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 1);
  p.pad().SetAxis(-32768);
  p.Poll();
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 70);
}

TEST(PadControls, ButtonsTurnLeaveAndPause) {
  {
    PadRig p;
    p.Press(2);
    EXPECT_EQ(p.Poll(), Continue::Scrolling);
    EXPECT_EQ(p.state.ScrollDirection, -1);
    p.Press(2);
    p.Poll();
    EXPECT_EQ(p.state.ScrollDirection, 1);
  }
  {
    PadRig p;
    p.Press(3);
    EXPECT_EQ(p.Poll(), Continue::Leave);
  }
  // Button 1 pauses until any button or key; button 3 leaves.
  for (const auto& [resume, outcome] : {std::pair{1, Continue::Scrolling},
                                        std::pair{2, Continue::Scrolling},
                                        std::pair{4, Continue::Scrolling},
                                        std::pair{3, Continue::Leave}}) {
    PadRig p;
    p.Press(1);
    const Nanos t = p.rig.machine.clock.Now();
    p.rig.host.At(t + ms(1'500), [resume = resume](Machine& m) {
      m.game_port.SetButton(resume, true);
      m.game_port.SetButton(resume, false);
    });
    EXPECT_EQ(p.Poll(), outcome) << "resumed with " << resume;
    EXPECT_GE(p.rig.machine.clock.Now(), t + ms(1'500));
    EXPECT_EQ(p.state.ScrollDirection, 1) << "the button that ends a pause does nothing else";
  }
  {
    PadRig p;
    p.Press(1);
    p.rig.host.KeyAt(p.rig.machine.clock.Now() + ms(700), {'a', 30});
    EXPECT_EQ(p.Poll(), Continue::Scrolling);
  }
}

// A pause made with both mouse buttons ends with a controller's button as a key pause
// does, and the press that ends it is not left to pause the display again.
TEST(PadControls, AButtonEndsAPauseMadeWithTheMouse) {
  for (const auto& [button, outcome] : {std::pair{1, Continue::Scrolling},
                                        std::pair{4, Continue::Scrolling},
                                        std::pair{3, Continue::Leave}}) {
    SCOPED_TRACE("button " + std::to_string(button));
    PadRig p;
    p.rig.machine.SetMouseButton(MouseButton::Left, true);
    p.rig.machine.SetMouseButton(MouseButton::Right, true);
    const Nanos t = p.rig.machine.clock.Now();
    // Both let go within the first wait: paused.
    p.rig.host.ButtonAt(t + ms(100), MouseButton::Left, false);
    p.rig.host.ButtonAt(t + ms(100), MouseButton::Right, false);
    p.rig.host.At(t + ms(2'000), [button = button](Machine& m) {
      m.game_port.SetButton(button, true);
      m.game_port.SetButton(button, false);
    });
    p.rig.host.At(t + ms(20'000), [](Machine& m) { m.PressKey({27, 1}); });
    EXPECT_EQ(p.Poll(), outcome);
    EXPECT_LT(p.rig.machine.clock.Now(), t + ms(20'000)) << "the button did not end the pause";
    EXPECT_EQ(p.state.ScrollDirection, 1);
    EXPECT_EQ(p.pad().ReadPresses(button), 0) << "the press is read by the pause";
  }
}

TEST(PadControls, NothingIsReadWithoutJoystickControlOrWithNothingPluggedIn) {
  {
    PadRig p;
    p.rig.session.settings.JoystickControl = 0;
    p.pad().SetAxis(32767);
    p.Press(3);
    EXPECT_EQ(p.Poll(), Continue::Scrolling);
    EXPECT_EQ(p.rig.session.settings.DefaultDelay, 30);
    // Left latched, not read.
    EXPECT_EQ(p.pad().ReadPresses(3), 1);
  }
  {
    PadRig p;
    p.Press(3);
    p.pad().Plug(false);  // unplugged in the middle: the keyboard is in control
    p.pad().SetAxis(32767);
    EXPECT_EQ(p.Poll(), Continue::Scrolling);
    EXPECT_EQ(p.rig.session.settings.DefaultDelay, 30);
    p.rig.machine.PressKey({'=', 13});
    p.Poll();
    EXPECT_EQ(p.rig.session.settings.DefaultDelay, 29);
  }
}

TEST(PadControls, AnyButtonGivesTheGoAndAtAnEndButton2TurnsAndButton3Leaves) {
  {
    PadRig p;
    p.rig.host.At(p.rig.machine.clock.Now() + ms(900), [](Machine& m) { m.game_port.SetButton(4, true); });
    WaitForGo(p.rig.machine, p.rig.session);
    EXPECT_GE(p.rig.machine.clock.Now(), ms(900));
  }
  for (const auto& [button, choice] :
       {std::pair{2, EndChoice::Turned}, std::pair{3, EndChoice::Leave}}) {
    PadRig p;
    p.rig.session.editor.CurrentLine = 51;  // past DisplayEnd: the bottom end
    p.rig.host.At(p.rig.machine.clock.Now() + ms(400), [button = button](Machine& m) {
      m.game_port.SetButton(button, true);
    });
    EXPECT_EQ(EndOfText(p.rig.machine, p.rig.session, p.state), choice);
    EXPECT_EQ(p.state.ScrollDirection, choice == EndChoice::Turned ? -1 : 1);
  }
}

// A whole display: presses made before it started do not act in it; the axis and the
// leave button drive it.
TEST(PadControls, DriveAWholeDisplayAndEarlierPressesDoNotAct) {
  PadRig p;
  p.rig.session.editor.CurrentLine = kFirstTextLine;
  p.Press(3);  // in the editor, before the display
  p.pad().SetAxis(20000);
  const Nanos t = p.rig.machine.clock.Now();
  p.rig.host.KeyAt(t + ms(100), {' ', 57});  // the go
  p.rig.host.At(t + ms(600), [](Machine& m) { m.game_port.SetAxis(32767); });
  p.rig.host.At(t + ms(2'000), [](Machine& m) {
    m.game_port.SetButton(3, true);
    m.game_port.SetButton(3, false);
  });
  EXPECT_EQ(StartDisplay(p.rig.machine, p.rig.session), Next::DrawEditorScreen);
  EXPECT_GE(p.rig.machine.clock.Now(), t + ms(2'000));
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 0);
}

}  // namespace
}  // namespace marquee
