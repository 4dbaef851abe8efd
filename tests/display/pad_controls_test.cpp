// A game controller at the prompter display: the axis sets the speed, button 1 pauses
// and goes on, button 2 turns, button 3 leaves; nothing of it while joystick control is
// off or nothing is plugged in.
#include "display/pad_controls.h"

#include <gtest/gtest.h>

#include "display/display_control.h"
#include "display/live_controls.h"
#include "display/section_jumps.h"
#include "display/speed_rule.h"
#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

constexpr Nanos ms(long long n) { return n * kMillisecond; }

// The axis is even in lines a minute from End's speed to four times the default
// delay's, on the default machine (the EGA's 15,700 lines a second on the display's
// screen): the table the README shows.
TEST(DelayForAxis, SpreadsTheSpeedEvenlyOverTheAxis) {
  DisplayRig rig(AdapterKind::Ega);
  rig.Script(10);
  ScrollState state;
  ASSERT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
  const Machine& m = rig.machine;
  const AxisSpeeds range = AxisSpeedRange(m, rig.session);
  EXPECT_NEAR(range.slowest, 18.9, 0.05);
  EXPECT_NEAR(range.fastest, 4 * 52.95, 0.1);
  struct Row {
    const char* position;
    std::int16_t axis;
    std::int16_t delay;
    double lines_a_minute;
  };
  const Row table[] = {
      {"released", -32768, 70, 18.9},     {"a quarter", -16384, 25, 68.3},
      {"half", 0, 18, 115.0},             {"three quarters", 16384, 15, 162.7},
      {"full", 32767, 13, 224.8},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.position);
    const std::int16_t delay = DelayForAxis(row.axis, m, rig.session);
    EXPECT_EQ(delay, row.delay);
    EXPECT_NEAR(LinesPerMinute(m, DisplayScreen::Colour16, false, delay), row.lines_a_minute, 0.05);
  }
  // Pressed further is never slower, and the top stays clear of the delays below 10,
  // whose speeds run into the thousands.
  double last = 0;
  for (int a = -32768; a <= 32767; a += 97) {
    const std::int16_t delay = DelayForAxis(static_cast<std::int16_t>(a), m, rig.session);
    const double speed = LinesPerMinute(m, DisplayScreen::Colour16, false, delay);
    EXPECT_GE(speed, last) << a;
    EXPECT_GE(delay, 10) << a;
    last = speed;
  }
}

// The rule the axis uses is the display's own timing: a line scrolled at a delay takes
// the time the rule gives, on each screen and with each row step.
TEST(LinesPerMinute, IsWhatTheDisplayScrolls) {
  struct Case {
    AdapterKind adapter;
    std::int16_t fast_scroll;
    std::int16_t delay;
  };
  const Case cases[] = {
      {AdapterKind::Ega, 0, 30}, {AdapterKind::Ega, 0, 70}, {AdapterKind::Ega, 0, 13},
      {AdapterKind::Ega, 0, 5},  {AdapterKind::Vga, 0, 30}, {AdapterKind::Cga, 0, 30},
      {AdapterKind::Cga, 0, 8},  {AdapterKind::Cga, 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.adapter)) + " fast " +
                 std::to_string(c.fast_scroll) + " delay " + std::to_string(c.delay));
    DisplayRig rig(c.adapter);
    rig.Script(40);
    rig.session.startup.FastScroll = c.fast_scroll;
    rig.session.settings.DefaultDelay = c.delay;
    ScrollState state;
    state.DisplayEnd = 50;
    ASSERT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
    InitialFill(rig.machine, rig.session, state);
    ASSERT_FALSE(AdvanceLine(rig.machine, rig.session, state));
    const Nanos start = rig.machine.clock.Now();
    // Four whole lines.
    for (int line = 0; line < 4;) {
      ASSERT_TRUE(DrawAndMove(rig.machine, rig.session, state));
      if (state.GlyphRow == kLastGlyphRow) ++line;
      ASSERT_FALSE(LineEnd(rig.machine, rig.session, state));
    }
    const double measured = 4 * 60.0 * kSecond / static_cast<double>(rig.machine.clock.Now() - start);
    EXPECT_NEAR(measured / LinesPerMinute(rig.machine, state.screen, c.fast_scroll == 1, c.delay), 1.0,
                1e-3);
    EXPECT_EQ(ScreenFor(rig.session), state.screen);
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
  const std::int16_t top = DelayForAxis(32767, p.rig.machine, p.rig.session);
  p.pad().SetAxis(32767);
  EXPECT_EQ(p.Poll(), Continue::Scrolling);
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, top);
  // The keys still change the speed while the axis stays where it is, and reach the
  // delays the axis leaves out.
  p.rig.machine.PressKey({'-', 12});
  p.Poll();
  p.Poll();
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, top + 1);
  p.rig.machine.PressKey({0, 71});  // Home
  p.Poll();
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 0);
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
  // Button 1 pauses until any button or key; button 3 leaves (button 4 jumps and the
  // pause goes on: PadControls.Button4JumpsToTheNextSection).
  for (const auto& [resume, outcome] : {std::pair{1, Continue::Scrolling},
                                        std::pair{2, Continue::Scrolling},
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
                                        std::pair{2, Continue::Scrolling},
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
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, DelayForAxis(32767, p.rig.machine, p.rig.session));
}

// Button 4 jumps to the next section while scrolling and while paused (the pause goes
// on there); it still gives the go, as any button does.
TEST(PadControls, Button4JumpsToTheNextSection) {
  PadRig p;
  // Sections at 11, 20 and 30 (a blank line before each but the first).
  p.rig.session.buffer[19] = LineText{};
  p.rig.session.buffer[29] = LineText{};
  p.rig.session.editor.CurrentLine = 14;
  InitialFill(p.rig.machine, p.rig.session, p.state);
  ASSERT_FALSE(AdvanceLine(p.rig.machine, p.rig.session, p.state));
  ASSERT_TRUE(DrawAndMove(p.rig.machine, p.rig.session, p.state));
  p.Press(4);
  EXPECT_EQ(p.Poll(), Continue::Scrolling);
  EXPECT_EQ(TopLine(p.rig.session, p.state), 20);
  // Paused: button 4 jumps on, and a key ends the pause.
  p.Press(1);
  const Nanos t = p.rig.machine.clock.Now();
  p.rig.host.At(t + ms(500), [](Machine& m) {
    m.game_port.SetButton(4, true);
    m.game_port.SetButton(4, false);
  });
  p.rig.host.KeyAt(t + ms(1'000), {'a', 30});
  EXPECT_EQ(p.Poll(), Continue::Scrolling);
  EXPECT_GE(p.rig.machine.clock.Now(), t + ms(1'000)) << "the jump did not end the pause";
  EXPECT_EQ(TopLine(p.rig.session, p.state), 30);
}

}  // namespace
}  // namespace marquee
