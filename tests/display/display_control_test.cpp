#include "display/display_control.h"

#include <gtest/gtest.h>

#include "display/live_controls.h"
#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

constexpr Key kEsc{27, 1};
constexpr Key kSpace{' ', 57};
constexpr Key kUp{0, 72};
constexpr Key kDown{0, 80};
constexpr Key kBackspace{8, 14};
constexpr Key kMinus{'-', 12};
constexpr Key kEquals{'=', 13};
constexpr Key kShiftF4{0, 87};
constexpr Key kCtrlHome{0, 119};
constexpr Key kLetterA{'a', 30};

constexpr Nanos ms(long long n) { return n * kMillisecond; }

Next RunDisplay(DisplayRig& rig) { return StartDisplay(rig.machine, rig.session); }

// ---------------------------------------------------------------------------------
// Starting and leaving

TEST(StartDisplay, AnEmptyScriptBeepsAndChangesNothing) {
  DisplayRig rig;
  rig.session.editor.CurrentLine = 30;
  const auto delay = rig.session.settings.DefaultDelay;
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_EQ(rig.host.beeps, 1);
  EXPECT_TRUE(rig.machine.video.IsText());
  EXPECT_EQ(rig.session.editor.CurrentLine, 30);
  EXPECT_EQ(rig.session.settings.DefaultDelay, delay);
}

TEST(StartDisplay, AFontThatCannotBeReadBeepsAndReturnsToTheEditor) {
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> fonts = {
      {"missing", {}},
      {"bad marker", FontFileBytes(6270, 6270, 0x00)},
      {"short data", FontFileBytes(6270, 100)},
      {"short header", {0xFD, 0, 0}},
  };
  for (const auto& [name, bytes] : fonts) {
    SCOPED_TRACE(name);
    DisplayRig rig;
    rig.Script(10);
    rig.session.editor.CurrentLine = 14;
    std::filesystem::remove(rig.dir.root() / kFontFileName);
    if (!bytes.empty()) WriteFile(rig.dir.root() / kFontFileName, bytes);
    EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
    EXPECT_EQ(rig.host.beeps, 1);
    EXPECT_TRUE(rig.machine.video.IsText());
    EXPECT_EQ(rig.session.editor.CurrentLine, 14);
  }
}

// A class the adapter cannot show (start-up never leaves one) is answered like a font
// that cannot be read.
TEST(StartDisplay, AScreenTheAdapterLacksBeepsAndReturnsToTheEditor) {
  DisplayRig rig(AdapterKind::Cga);
  rig.Script(10);
  rig.session.startup.VideoClass = kVideoClassVga;
  rig.session.editor.CurrentLine = kLastTextLine;
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_EQ(rig.host.beeps, 1);
  EXPECT_TRUE(rig.machine.video.IsText());
  EXPECT_EQ(rig.session.editor.CurrentLine, kLastTextLine);
}

// Esc while line 40 is coming in at the bottom hands the editor line 39; the key that
// gave the go, Esc here, did nothing else.
TEST(StartDisplay, EscHandsBackTheLineAboveTheOneComingIn) {
  DisplayRig rig;
  rig.Script(60);
  rig.session.editor.CurrentLine = 34;  // lines 34..39 fill the screen; 40 comes in next
  rig.host.KeyAt(ms(10), kEsc);
  bool saw_40 = false;
  rig.host.At(ms(200), [&](Machine& m) {
    saw_40 = rig.session.editor.CurrentLine == 40;
    m.PressKey(kEsc);
  });
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_TRUE(saw_40);
  EXPECT_EQ(rig.session.editor.CurrentLine, 39);
  EXPECT_EQ(rig.host.beeps, 0);
}

TEST(StartDisplay, EscAtTheTopEndHandsBackFirstTextLinePlus4) {
  DisplayRig rig;
  rig.Script(30);
  rig.session.editor.CurrentLine = kFirstTextLine + 2;
  rig.host.KeyAt(ms(10), kSpace);  // the go
  rig.host.KeyAt(ms(50), kUp);
  rig.host.KeyAt(ms(20'000), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_EQ(rig.session.editor.CurrentLine, kFirstTextLine + 4);
}

TEST(StartDisplay, EscAtTheBottomEndHandsBackTheLastLine) {
  DisplayRig rig;
  rig.Script(12);  // lines 11..22
  rig.host.KeyAt(ms(10), kLetterA);
  rig.host.KeyAt(ms(20'000), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_EQ(rig.session.editor.CurrentLine, 22);
}

TEST(StartDisplay, StartedAtTheLastLinesItStartsAtLastTextLineMinus5) {
  DisplayRig rig;
  rig.session.buffer[kLastTextLine] = "the very end";
  rig.session.editor.CurrentLine = kLastTextLine;
  rig.host.KeyAt(ms(10), kLetterA);
  rig.host.KeyAt(ms(5'000), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  // Filled from LastTextLine - 5; the first AdvanceLine reported the end.
  EXPECT_EQ(rig.session.editor.CurrentLine, kLastTextLine);
}

// ---------------------------------------------------------------------------------
// The go

TEST(WaitForGo, TheRightButtonHeldGivesTheGoAfterRetraceDelay200) {
  DisplayRig rig;
  rig.Script(20);
  rig.machine.SetMouseButton(MouseButton::Right, true);
  rig.host.ButtonAt(ms(300), MouseButton::Right, false);
  rig.host.KeyAt(ms(400), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  ASSERT_FALSE(rig.host.waits.empty());
  // The first wait of the display: 5,025 lines from the start.
  EXPECT_EQ(rig.host.waits.front().deadline, 159'680'956);
}

TEST(WaitForGo, TheLeftButtonDoesNotGiveTheGo) {
  DisplayRig rig;
  rig.Script(20);
  rig.machine.SetMouseButton(MouseButton::Left, true);
  std::int16_t line_while_held = 0;
  rig.host.At(ms(2'000), [&](Machine& m) {
    line_while_held = rig.session.editor.CurrentLine;
    m.SetMouseButton(MouseButton::Left, false);
    m.PressKey(kLetterA);
  });
  rig.host.KeyAt(ms(2'100), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_EQ(line_while_held, kFirstTextLine + 5);  // still the fill, nothing scrolled
  EXPECT_EQ(rig.session.editor.CurrentLine, kFirstTextLine + 5);
}

TEST(WaitForGo, WithoutAMouseOnlyAKeyGivesTheGo) {
  DisplayRig rig(AdapterKind::Vga, false);
  rig.Script(20);
  rig.machine.SetMouseButton(MouseButton::Right, true);  // no driver: never seen
  std::int16_t line_before_key = 0;
  rig.host.At(ms(1'000), [&](Machine& m) {
    line_before_key = rig.session.editor.CurrentLine;
    m.PressKey(kLetterA);
  });
  rig.host.KeyAt(ms(1'100), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_EQ(line_before_key, kFirstTextLine + 5);
}

// ---------------------------------------------------------------------------------
// The live controls

TEST(ControlFor, TheFirstMatchingRowActs) {
  struct Case {
    std::int16_t scan;
    bool left, right;
    ControlAction action;
  };
  const Case cases[] = {
      {0, false, false, ControlAction::None},
      {12, false, false, ControlAction::Slower},   // minus
      {75, false, false, ControlAction::Slower},   // Left arrow, keypad 4
      {0, true, false, ControlAction::Slower},     // left button
      {13, false, false, ControlAction::Faster},   // equals / plus
      {77, false, false, ControlAction::Faster},   // Right arrow
      {0, false, true, ControlAction::Faster},     // right button
      {72, false, false, ControlAction::Reverse},  // Up
      {80, false, false, ControlAction::Forward},  // Down
      {14, false, false, ControlAction::Turn},     // Backspace
      {1, false, false, ControlAction::Leave},     // Esc
      {57, false, false, ControlAction::Pause},    // Space
      {25, false, false, ControlAction::Pause},    // P
      {71, false, false, ControlAction::Fastest},  // Home
      {79, false, false, ControlAction::Slowest},  // End
      // The keys of a presentation remote.
      {73, false, false, ControlAction::Slower},   // Page Up
      {81, false, false, ControlAction::Faster},   // Page Down
      {48, false, false, ControlAction::Pause},    // b (and B)
      {52, false, false, ControlAction::Pause},    // . (and >)
      {81, true, false, ControlAction::Slower},    // the held button still comes first
      {74, false, false, ControlAction::None},     // keypad minus has its own scan code
      {78, false, false, ControlAction::None},     // keypad plus likewise
      {30, false, false, ControlAction::None},     // any other key
      {72, true, false, ControlAction::Slower},    // a held button comes first in the table
      {1, false, true, ControlAction::Faster},
      {12, false, true, ControlAction::Slower},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ControlFor(c.scan, c.left, c.right), c.action)
        << c.scan << " " << c.left << " " << c.right;
  }
}

TEST(DelayAfter, SpeedChangesStayWithin0And70AndSlowerNeverSpeedsUp) {
  struct Case {
    ControlAction action;
    std::int16_t before, after;
  };
  const Case cases[] = {
      {ControlAction::Slower, 30, 31},  {ControlAction::Slower, 69, 70},
      {ControlAction::Slower, 70, 70},  {ControlAction::Slower, 120, 120},  // 70 would be faster
      {ControlAction::Faster, 30, 29},  {ControlAction::Faster, 0, 0},
      {ControlAction::Faster, 120, 119}, {ControlAction::Faster, 1, 0},
      {ControlAction::Fastest, 45, 0},  {ControlAction::Slowest, 5, 70},
      {ControlAction::Slowest, 300, 70}, {ControlAction::Reverse, 45, 45},
      {ControlAction::Slower, 32767, 32767}, {ControlAction::Slower, -5, -4}, {ControlAction::Faster, -32768, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DelayAfter(c.action, c.before), c.after) << c.before;
  }
}

struct PollRig {
  explicit PollRig(AdapterKind adapter = AdapterKind::Vga, bool mouse = true) : rig(adapter, mouse) {
    rig.Script(40);
    rig.session.editor.CurrentLine = 30;
    state.DisplayEnd = 50;
    EXPECT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
  }
  Continue Poll() { return PollControls(rig.machine, rig.session, state); }
  DisplayRig rig;
  ScrollState state;
};

TEST(PollControls, KeysChangeSpeedAndDirection) {
  struct Case {
    Key key;
    std::int16_t delay_before;
    int direction_before;
    std::int16_t delay_after;
    int direction_after;
    Continue outcome;
  };
  const Case cases[] = {
      {kMinus, 120, 1, 120, 1, Continue::Scrolling},  // slower never makes it faster
      {kMinus, 69, 1, 70, 1, Continue::Scrolling},
      {kEquals, 120, 1, 119, 1, Continue::Scrolling},
      {{'_', 12}, 30, 1, 31, 1, Continue::Scrolling},  // Shift makes no difference
      {kUp, 30, 1, 30, -1, Continue::Scrolling},
      {kUp, 30, -1, 30, -1, Continue::Scrolling},
      {kDown, 30, -1, 30, 1, Continue::Scrolling},
      {kBackspace, 30, 1, 30, -1, Continue::Scrolling},
      {kBackspace, 30, -1, 30, 1, Continue::Scrolling},
      {{0, 71}, 30, 1, 0, 1, Continue::Scrolling},    // Home
      {{0, 79}, 0, 1, 70, 1, Continue::Scrolling},    // End
      {{'-', 74}, 30, 1, 30, 1, Continue::Scrolling},  // keypad minus
      {kEsc, 30, 1, 30, 1, Continue::Leave},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key.scan) + " from " + std::to_string(c.delay_before));
    PollRig p;
    p.rig.session.settings.DefaultDelay = c.delay_before;
    if (c.direction_before < 0) SetReverse(p.state);
    p.rig.machine.PressKey(c.key);
    EXPECT_EQ(p.Poll(), c.outcome);
    EXPECT_EQ(p.rig.session.settings.DefaultDelay, c.delay_after);
    EXPECT_EQ(p.state.ScrollDirection, c.direction_after);
    EXPECT_EQ(p.state.EntryRow, c.direction_after > 0 ? 196 : 2);
    EXPECT_EQ(p.state.LineOffset, c.direction_after > 0 ? 0 : -6);
  }
}

TEST(PollControls, NothingPressedDoesNothingAndDoesNotWait) {
  PollRig p;
  const Nanos t = p.rig.machine.clock.Now();
  EXPECT_EQ(p.Poll(), Continue::Scrolling);
  EXPECT_EQ(p.rig.machine.clock.Now(), t);
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 30);
}

TEST(PollControls, HomeThenEndGive0Then70) {
  PollRig p;
  p.rig.machine.PressKey({0, 71});
  p.Poll();
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 0);
  p.rig.machine.PressKey({0, 79});
  p.Poll();
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 70);
}

TEST(PollControls, AHeldButtonChangesTheDelayAtEveryStep) {
  PollRig p;
  p.rig.machine.SetMouseButton(MouseButton::Left, true);
  for (int i = 0; i < 5; ++i) p.Poll();
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 35);
  p.rig.machine.SetMouseButton(MouseButton::Left, false);
  p.rig.machine.SetMouseButton(MouseButton::Right, true);
  for (int i = 0; i < 40; ++i) p.Poll();
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 0);
}

TEST(PollControls, WithoutAMouseButtonsAreNeverSeen) {
  PollRig p(AdapterKind::Vga, false);
  p.rig.machine.SetMouseButton(MouseButton::Left, true);
  p.rig.machine.SetMouseButton(MouseButton::Right, true);
  EXPECT_EQ(p.Poll(), Continue::Scrolling);
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 30);
  EXPECT_EQ(p.state.ScrollDirection, 1);
}

// The second reading of the buttons decides.
TEST(PollControls, AButtonReleasedBeforeTheSecondReadingLetsTheKeyAct) {
  PollRig p;
  p.rig.machine.SetMouseButton(MouseButton::Left, true);
  p.rig.machine.PressKey(kUp);
  int polls_after_key = 0;
  p.rig.host.on_poll = [&](Machine& m) {
    // Once the key is taken: the first button reading, then the second.
    if (m.keyboard.empty() && ++polls_after_key == 2) m.SetMouseButton(MouseButton::Left, false);
  };
  EXPECT_EQ(p.Poll(), Continue::Scrolling);
  EXPECT_EQ(p.state.ScrollDirection, -1);
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 30);
}

// ---------------------------------------------------------------------------------
// The pauses

TEST(MousePause, BothButtonsStillHeldTurnWithOneFlashOnTheSixteenColourScreen) {
  PollRig p;
  p.rig.session.settings.TextColor = 14;
  p.rig.session.settings.BackColor = 1;
  ASSERT_EQ(EnterDisplayMode(p.rig.machine, p.rig.session, p.state), EnterStatus::Ready);
  p.rig.machine.SetMouseButton(MouseButton::Left, true);
  p.rig.machine.SetMouseButton(MouseButton::Right, true);
  const Nanos t = p.rig.machine.clock.Now();
  EXPECT_EQ(p.Poll(), Continue::Scrolling);
  EXPECT_EQ(p.state.ScrollDirection, -1);
  EXPECT_EQ(p.rig.session.settings.DefaultDelay, 30);
  // RetraceDelay 500, the flash's 20 in inverse colours, and 500 again.
  ASSERT_EQ(p.rig.host.waits.size(), 3u);
  EXPECT_EQ(p.rig.host.waits[0].deadline - t, 398'010'741);
  EXPECT_EQ(p.rig.host.waits[1].palette15, 1);
  EXPECT_EQ(p.rig.host.waits[1].palette0, 14);
  EXPECT_EQ(p.rig.host.waits[1].deadline - p.rig.host.waits[0].deadline, 16'683'085);
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(p.rig.host.waits[i].palette15, 14);
    EXPECT_EQ(p.rig.host.waits[i].palette0, 1);
  }
  EXPECT_EQ(p.rig.machine.video.PaletteEntry(15), 14);
  EXPECT_EQ(p.rig.machine.video.PaletteEntry(0), 1);
}

TEST(MousePause, TheFlashPutsBackColoursLeftAsTheModeSetThem) {
  PollRig p;
  p.rig.session.settings.TextColor = -1;
  p.rig.session.settings.BackColor = 2;
  ASSERT_EQ(EnterDisplayMode(p.rig.machine, p.rig.session, p.state), EnterStatus::Ready);
  p.rig.machine.SetMouseButton(MouseButton::Left, true);
  p.rig.machine.SetMouseButton(MouseButton::Right, true);
  p.Poll();
  ASSERT_EQ(p.rig.host.waits.size(), 3u);
  EXPECT_EQ(p.rig.host.waits[1].palette15, 2);
  EXPECT_EQ(p.rig.host.waits[1].palette0, 15);
  EXPECT_EQ(p.rig.machine.video.PaletteEntry(15), 15);
  EXPECT_EQ(p.rig.machine.video.PaletteEntry(0), 2);
}

TEST(MousePause, NoFlashOnTheFourColourScreen) {
  PollRig p(AdapterKind::Cga);
  p.rig.machine.SetMouseButton(MouseButton::Left, true);
  p.rig.machine.SetMouseButton(MouseButton::Right, true);
  p.Poll();
  EXPECT_EQ(p.state.ScrollDirection, -1);
  ASSERT_EQ(p.rig.host.waits.size(), 2u);
  for (const auto& w : p.rig.host.waits) {
    EXPECT_EQ(w.palette15, 0);
    EXPECT_EQ(w.palette0, 0);
  }
}

TEST(MousePause, ReleasedDuringTheWaitPausesUntilAKeyOrAButton) {
  struct Case {
    const char* name;
    std::function<void(Machine&)> resume;
    Continue outcome;
  };
  const Case cases[] = {
      {"a key", [](Machine& m) { m.PressKey(kLetterA); }, Continue::Scrolling},
      {"the left button", [](Machine& m) { m.SetMouseButton(MouseButton::Left, true); },
       Continue::Scrolling},
      {"Esc", [](Machine& m) { m.PressKey(kEsc); }, Continue::Leave},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PollRig p;
    p.rig.machine.SetMouseButton(MouseButton::Left, true);
    p.rig.machine.SetMouseButton(MouseButton::Right, true);
    const Nanos t = p.rig.machine.clock.Now();
    // Released within the wait of 500, one after the other.
    p.rig.host.ButtonAt(t + ms(100), MouseButton::Left, false);
    p.rig.host.ButtonAt(t + ms(100), MouseButton::Right, false);
    bool still_paused = false;
    p.rig.host.At(t + ms(3'000), [&](Machine& m) {
      still_paused = true;
      c.resume(m);
    });
    EXPECT_EQ(p.Poll(), c.outcome);
    EXPECT_TRUE(still_paused);
    EXPECT_EQ(p.state.ScrollDirection, 1);
    EXPECT_EQ(p.rig.machine.keyboard.size(), 0u);  // the key that ends the pause is read
  }
}

TEST(MousePause, OneButtonStillHeldIsReadAgainUntilBothAgree) {
  PollRig p;
  p.rig.machine.SetMouseButton(MouseButton::Left, true);
  p.rig.machine.SetMouseButton(MouseButton::Right, true);
  const Nanos t = p.rig.machine.clock.Now();
  p.rig.host.ButtonAt(t + ms(100), MouseButton::Left, false);
  // Right still held past the wait; released later: both up, the pause follows.
  p.rig.host.ButtonAt(t + ms(900), MouseButton::Right, false);
  p.rig.host.KeyAt(t + ms(1'500), kLetterA);
  EXPECT_EQ(p.Poll(), Continue::Scrolling);
  EXPECT_EQ(p.state.ScrollDirection, 1);
  EXPECT_GE(p.rig.machine.clock.Now(), t + ms(1'500));
}

TEST(KeyPause, SpaceOrPPausesUntilAKeyAndEscLeaves) {
  struct Case {
    Key pause;
    Key resume;
    Continue outcome;
  };
  const Case cases[] = {{kSpace, kLetterA, Continue::Scrolling},
                        {{'p', 25}, kUp, Continue::Scrolling},
                        {{'P', 25}, kEsc, Continue::Leave}};
  for (const auto& c : cases) {
    PollRig p;
    p.rig.machine.PressKey(c.pause);
    const Nanos t = p.rig.machine.clock.Now();
    p.rig.host.KeyAt(t + ms(2'000), c.resume);
    EXPECT_EQ(p.Poll(), c.outcome);
    EXPECT_GE(p.rig.machine.clock.Now(), t + ms(2'000));
    EXPECT_EQ(p.state.ScrollDirection, 1);  // the key that ends the pause does nothing else
  }
}

TEST(KeyPause, AMousePressEndsItAndAnUnreadEarlierPressEndsItAtOnce) {
  {
    PollRig p;
    p.rig.machine.PressKey(kSpace);
    const Nanos t = p.rig.machine.clock.Now();
    p.rig.host.ButtonAt(t + ms(500), MouseButton::Right, true);
    p.rig.host.ButtonAt(t + ms(501), MouseButton::Right, false);
    EXPECT_EQ(p.Poll(), Continue::Scrolling);
    EXPECT_GE(p.rig.machine.clock.Now(), t + ms(500));
  }
  {
    PollRig p;
    // The click that started the display, never read.
    p.rig.machine.SetMouseButton(MouseButton::Left, true);
    p.rig.machine.SetMouseButton(MouseButton::Left, false);
    p.rig.machine.PressKey(kSpace);
    p.rig.host.limit = p.rig.machine.clock.Now();  // no time may pass
    EXPECT_EQ(p.Poll(), Continue::Scrolling);
  }
}

// ---------------------------------------------------------------------------------
// The ends of the text

struct EndRig {
  // The top end (reverse reached FirstTextLine) or the bottom end (forward past line 30).
  explicit EndRig(bool top) {
    rig.Script(20);
    state.DisplayEnd = 30;
    EXPECT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
    if (top) {
      SetReverse(state);
      state.GlyphRow = 32;
      rig.session.editor.CurrentLine = kFirstTextLine + 5;
    } else {
      state.GlyphRow = 0;
      rig.session.editor.CurrentLine = 31;
    }
  }
  EndChoice End() { return EndOfText(rig.machine, rig.session, state); }
  DisplayRig rig;
  ScrollState state;
};

TEST(EndOfText, EveryTurningInputTurnsByWhichEndWasReached) {
  struct Input {
    const char* name;
    std::function<void(Machine&)> give;
  };
  const Input inputs[] = {
      {"Up", [](Machine& m) { m.PressKey(kUp); }},
      {"Down", [](Machine& m) { m.PressKey(kDown); }},
      {"Backspace", [](Machine& m) { m.PressKey(kBackspace); }},
      {"left button", [](Machine& m) { m.SetMouseButton(MouseButton::Left, true); }},
      {"right button", [](Machine& m) { m.SetMouseButton(MouseButton::Right, true); }},
  };
  for (bool top : {true, false}) {
    for (const auto& input : inputs) {
      SCOPED_TRACE(std::string(top ? "top: " : "bottom: ") + input.name);
      EndRig e(top);
      const Nanos t = e.rig.machine.clock.Now();
      e.rig.host.At(t + ms(1'000), input.give);
      EXPECT_EQ(e.End(), EndChoice::Turned);
      if (top) {
        EXPECT_EQ(e.state.ScrollDirection, 1);
        EXPECT_EQ(e.state.GlyphRow, 0);
        EXPECT_EQ(e.rig.session.editor.CurrentLine, kFirstTextLine + 5);
      } else {
        EXPECT_EQ(e.state.ScrollDirection, -1);
        EXPECT_EQ(e.state.GlyphRow, 32);
        EXPECT_EQ(e.rig.session.editor.CurrentLine, 31);
      }
      // RetraceDelay 100 before the turn: 2,525 lines.
      ASSERT_FALSE(e.rig.host.waits.empty());
      EXPECT_EQ(e.rig.host.waits.back().since_poll, 80'237'694);
    }
  }
}

TEST(EndOfText, RestartOnShiftF4OrCtrlHomeAndEscLeaves) {
  struct Case {
    std::vector<Key> keys;
    EndChoice choice;
  };
  const Case cases[] = {
      {{kShiftF4}, EndChoice::Restart},
      {{kCtrlHome}, EndChoice::Restart},
      {{kEsc}, EndChoice::Leave},
      {{kLetterA, {0, 59}, kSpace, kEsc}, EndChoice::Leave},  // other keys are ignored
      {{{0, 71}, kCtrlHome}, EndChoice::Restart},              // Home alone is nothing here
  };
  for (const auto& c : cases) {
    EndRig e(false);
    Nanos t = e.rig.machine.clock.Now();
    for (Key k : c.keys) e.rig.host.KeyAt(t += ms(100), k);
    EXPECT_EQ(e.End(), c.choice);
    EXPECT_EQ(e.state.ScrollDirection, 1);
    EXPECT_EQ(e.rig.session.editor.CurrentLine, 31);
  }
}

TEST(EndOfText, AtTheBottomUpAndDownBothTurnToReverseAndScrollingGoesOn) {
  for (Key turn : {kUp, kDown}) {
    DisplayRig rig;
    rig.Script(12);  // lines 11..22
    rig.host.KeyAt(ms(10), kLetterA);
    rig.host.KeyAt(ms(10'000), turn);
    std::int16_t line_later = 0;
    rig.host.At(ms(12'000), [&](Machine& m) {
      line_later = rig.session.editor.CurrentLine;
      m.PressKey(kEsc);
    });
    EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
    // Reverse from the bottom: CurrentLine went down from 23.
    EXPECT_LT(line_later, 22);
    EXPECT_GE(line_later, kFirstTextLine + 6);
  }
}

TEST(EndOfText, ATurnOnAShortScriptReachesTheEndAgainAtOnce) {
  DisplayRig rig;
  rig.Script(6);
  rig.host.KeyAt(ms(10), kLetterA);
  rig.host.KeyAt(ms(2'000), kUp);
  rig.host.KeyAt(ms(4'000), kDown);
  rig.host.KeyAt(ms(6'000), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  // Filled 11..16; at the end CurrentLine is 17, which counts as the top end: each
  // turn goes forward from line 16 and its AdvanceLine reports the end again at once.
  EXPECT_EQ(rig.session.editor.CurrentLine, kFirstTextLine + 5);
}

TEST(RestartDisplay, AtTheBottomEndItShowsTheLinesAfterTheEnd) {
  DisplayRig rig;
  rig.Script(12);  // lines 11..22; the end comes with CurrentLine 23
  rig.host.KeyAt(ms(10), kLetterA);
  rig.host.KeyAt(ms(10'000), kShiftF4);
  bool blank = false;
  std::int16_t line_at_go = 0;
  rig.host.At(ms(11'000), [&](Machine& m) {
    blank = true;
    for (int y = 0; y < 200; ++y) blank = blank && ScreenRow(m, y) == BlankRow();
    line_at_go = rig.session.editor.CurrentLine;
    m.PressKey(kLetterA);
  });
  rig.host.KeyAt(ms(13'000), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_TRUE(blank);
  EXPECT_EQ(line_at_go, 23 + 5);
  // The first AdvanceLine after the go reported the end again.
  EXPECT_EQ(rig.session.editor.CurrentLine, 28);
}

TEST(RestartDisplay, AtTheTopEndItShowsTheSixLinesFromFirstTextLinePlus5) {
  DisplayRig rig;
  rig.Script(30);
  rig.session.editor.CurrentLine = kFirstTextLine + 2;
  rig.host.KeyAt(ms(10), kLetterA);
  rig.host.KeyAt(ms(50), kUp);
  rig.host.KeyAt(ms(15'000), kCtrlHome);
  bool filled = false;
  rig.host.At(ms(16'000), [&](Machine& m) {
    filled = true;
    for (int k = 0; k < 6; ++k) {
      for (int r = 1; r <= 32; ++r) {
        filled = filled && ScreenRow(m, 3 + 32 * k + r - 1) ==
                               ExpectedRow(rig.session.buffer[kFirstTextLine + 5 + k], r, 15);
      }
    }
    m.PressKey(kLetterA);
  });
  rig.host.KeyAt(ms(16'100), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_TRUE(filled);
}

TEST(RestartDisplay, TheFontIsReadAgainAndAFailureThenLeavesAsWithEsc) {
  DisplayRig rig;
  rig.Script(12);
  rig.host.KeyAt(ms(10), kLetterA);
  rig.host.At(ms(10'000), [&](Machine& m) {
    std::filesystem::remove(rig.dir.root() / kFontFileName);
    m.PressKey(kShiftF4);
  });
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_EQ(rig.host.beeps, 1);
  EXPECT_EQ(rig.session.editor.CurrentLine, 22);
}

TEST(StartDisplay, SpeedKeysLeaveTheirDelayForTheEditor) {
  DisplayRig rig;
  rig.Script(100);
  rig.session.settings.DefaultDelay = 120;
  rig.host.KeyAt(ms(10), kLetterA);
  rig.host.KeyAt(ms(500), kEquals);
  rig.host.KeyAt(ms(1'000), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_EQ(rig.session.settings.DefaultDelay, 119);
}

TEST(StartDisplay, FastScrollKeepsTheOddRowsBackgroundForTheWholeDisplay) {
  DisplayRig rig;
  rig.Script(40);
  rig.session.startup.FastScroll = 1;
  rig.session.settings.DefaultDelay = 0;
  bool odd_rows_blank = true;
  int checks = 0;
  rig.host.on_poll = [&](Machine& m) {
    if (m.video.IsText() || ++checks % 7 != 0) return;
    for (int y = 1; y < 200; y += 2) odd_rows_blank = odd_rows_blank && ScreenRow(m, y) == BlankRow();
  };
  rig.host.KeyAt(ms(10), kLetterA);
  rig.host.KeyAt(ms(500), kUp);
  rig.host.KeyAt(ms(900), kDown);
  rig.host.KeyAt(ms(2'000), kEsc);
  EXPECT_EQ(RunDisplay(rig), Next::DrawEditorScreen);
  EXPECT_EQ(rig.session.startup.VideoClass, 4);
  EXPECT_GT(checks, 100);
  EXPECT_TRUE(odd_rows_blank);
}

}  // namespace
}  // namespace marquee
