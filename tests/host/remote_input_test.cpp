// The remotes' commands on the program's side: each becomes the operator's key or
// action where it means what it says, one key at a time, and nothing else.
#include "host/remote/remote_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "machine/bios_keys.h"

namespace marquee {
namespace {

struct Rig {
  Machine machine{MachineConfig{}};
  RemoteHub hub;
  std::vector<OperatorAction> actions;
  RemoteInput input{hub, [this](const OperatorAction& a) { actions.push_back(a); }};

  Rig() { machine.prompter.program().SetScreen(ProgramScreen::Editor); }
  void ShowDisplay() {
    machine.prompter.program().SetScreen(ProgramScreen::Display);
    machine.prompter.Show(false, 10, 20);
  }
  void Scroll(int delay) {
    ShowDisplay();
    machine.prompter.Go(machine.clock.Now());
    machine.prompter.SetDelay(delay);
  }
  std::vector<Key> Drain() {
    std::vector<Key> keys;
    while (auto k = machine.keyboard.Pop()) keys.push_back(*k);
    return keys;
  }
};

Key Named(const char* name) { return *KeyForName(name); }

TEST(RemoteInput, DisplayCommandsAreTheOperatorsKeysWhileTheDisplayShows) {
  const std::pair<RemoteCommandKind, Key> cases[] = {
      {RemoteCommandKind::Go, Named("Enter")},         {RemoteCommandKind::Pause, Named("Space")},
      {RemoteCommandKind::Faster, Named("Equals")},    {RemoteCommandKind::Slower, Named("Minus")},
      {RemoteCommandKind::Fastest, Named("Home")},     {RemoteCommandKind::Slowest, Named("End")},
      {RemoteCommandKind::Reverse, Named("Backspace")}, {RemoteCommandKind::Next, Named("]")},
      {RemoteCommandKind::Previous, Named("[")},       {RemoteCommandKind::Leave, Named("Esc")},
  };
  for (const auto& [kind, key] : cases) {
    Rig rig;
    rig.ShowDisplay();
    ASSERT_TRUE(rig.hub.Submit({kind}));
    EXPECT_TRUE(rig.input.Poll(rig.machine));
    EXPECT_EQ(rig.Drain(), std::vector<Key>{key}) << RemoteCommandName(kind);
    EXPECT_EQ(rig.input.counts().carried_out, 1u);
  }
}

TEST(RemoteInput, ADisplayCommandIsNeverTypedIntoAnotherScreen) {
  for (const RemoteCommandKind kind : kAllRemoteCommands) {
    if (kind == RemoteCommandKind::First || kind == RemoteCommandKind::Current ||
        kind == RemoteCommandKind::Aids) {
      continue;
    }
    Rig rig;  // the display is not up
    rig.hub.Submit({kind, 20});
    rig.input.Poll(rig.machine);
    EXPECT_TRUE(rig.machine.keyboard.empty()) << RemoteCommandName(kind);
    EXPECT_EQ(rig.input.counts().not_for_screen, 1u) << RemoteCommandName(kind);
  }
}

TEST(RemoteInput, TheDisplayStartsFromTheEditorOnly) {
  Rig editor;
  editor.hub.Submit({RemoteCommandKind::First});
  editor.hub.Submit({RemoteCommandKind::Current});
  editor.input.Poll(editor.machine);
  // One key at a time: F2 waits until F3 has been read.
  EXPECT_EQ(editor.Drain(), std::vector<Key>{Named("F3")});
  editor.input.Poll(editor.machine);
  EXPECT_EQ(editor.Drain(), std::vector<Key>{Named("F2")});

  Rig display;
  display.ShowDisplay();
  display.hub.Submit({RemoteCommandKind::First});
  display.input.Poll(display.machine);
  EXPECT_TRUE(display.machine.keyboard.empty());
  EXPECT_EQ(display.input.counts().not_for_screen, 1u);
}

TEST(RemoteInput, TheDisplayStartsFromTheEditorAloneNotFromAnyOtherScreen) {
  for (const ProgramScreen screen : {ProgramScreen::Title, ProgramScreen::Help, ProgramScreen::Dialog,
                                     ProgramScreen::Configuration, ProgramScreen::Question,
                                     ProgramScreen::Other}) {
    Rig rig;
    rig.machine.prompter.program().SetScreen(screen);
    rig.hub.Submit({RemoteCommandKind::First});
    rig.input.Poll(rig.machine);
    EXPECT_TRUE(rig.machine.keyboard.empty()) << ProgramScreenName(screen);
  }
}

TEST(RemoteInput, ADelayIsReachedAKeyAStepWhileTheDisplayScrolls) {
  struct Case {
    int from;
    int to;
    std::vector<const char*> keys;  // one a step
  };
  const Case cases[] = {
      {30, 27, {"Equals", "Equals", "Equals"}},
      {30, 32, {"Minus", "Minus"}},
      {30, 0, {"Home"}},
      {30, 70, {"End"}},
      {30, 99, {"End"}},  // the slowest the display takes live
      {30, 30, {}},
      {72, 69, {"Equals", "Equals", "Equals"}},  // above the live range, as the settings allow
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.Scroll(c.from);
    rig.hub.Submit({RemoteCommandKind::Delay, c.to});
    int delay = c.from;
    std::vector<Key> given;
    for (int step = 0; step < 100; ++step) {
      rig.input.Poll(rig.machine);
      const auto key = rig.machine.keyboard.Pop();
      if (!key) continue;
      given.push_back(*key);
      // The display takes the key at its poll and reports the delay it made.
      if (*key == Named("Equals")) --delay;
      if (*key == Named("Minus")) ++delay;
      if (*key == Named("Home")) delay = 0;
      if (*key == Named("End")) delay = 70;
      rig.machine.prompter.SetDelay(delay);
    }
    std::vector<Key> expected;
    for (const char* name : c.keys) expected.push_back(Named(name));
    EXPECT_EQ(given, expected) << c.from << " to " << c.to;
  }
}

TEST(RemoteInput, ADelayWaitsWhileTheDisplayIsPausedAndEndsWithIt) {
  Rig rig;
  rig.Scroll(30);
  rig.machine.prompter.SetPhase(DisplayPhase::Paused);
  rig.hub.Submit({RemoteCommandKind::Delay, 28});
  rig.input.Poll(rig.machine);
  EXPECT_TRUE(rig.machine.keyboard.empty());  // a key would end the pause
  rig.machine.prompter.SetPhase(DisplayPhase::Scrolling);
  rig.input.Poll(rig.machine);
  EXPECT_EQ(rig.Drain(), std::vector<Key>{Named("Equals")});
  rig.machine.prompter.SetDelay(29);
  rig.machine.prompter.Hide();  // left: the rest of the ramp goes with it
  rig.machine.prompter.program().SetScreen(ProgramScreen::Editor);
  rig.input.Poll(rig.machine);
  rig.Scroll(29);
  rig.input.Poll(rig.machine);
  EXPECT_TRUE(rig.machine.keyboard.empty());
}

TEST(RemoteInput, ACommandIsJudgedByTheScreenItsPredecessorLedTo) {
  Rig rig;
  rig.ShowDisplay();
  rig.hub.Submit({RemoteCommandKind::Leave});
  rig.hub.Submit({RemoteCommandKind::Faster});
  rig.input.Poll(rig.machine);
  EXPECT_EQ(rig.Drain(), std::vector<Key>{Named("Esc")});
  // The display read Esc and left; faster now finds the editor and types nothing.
  rig.machine.prompter.Hide();
  rig.machine.prompter.program().SetScreen(ProgramScreen::Editor);
  rig.input.Poll(rig.machine);
  EXPECT_TRUE(rig.machine.keyboard.empty());
  EXPECT_EQ(rig.input.counts().not_for_screen, 1u);
}

TEST(RemoteInput, TheReadingAidsAreTheFrontEndsActionOnEveryScreen) {
  Rig rig;
  rig.machine.keyboard.Push(Named("a"));  // a key still waiting holds no action up
  rig.hub.Submit({RemoteCommandKind::Aids});
  rig.input.Poll(rig.machine);
  ASSERT_EQ(rig.actions.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<ToggleReadingAids>(rig.actions[0]));
  EXPECT_EQ(rig.Drain(), std::vector<Key>{Named("a")});
}

TEST(RemoteInput, AScriptedRunTakesOneCommandAtATime) {
  Rig rig;
  rig.ShowDisplay();
  rig.hub.Submit({RemoteCommandKind::Faster});
  rig.hub.Submit({RemoteCommandKind::Slower});
  EXPECT_TRUE(rig.input.TakeOne(rig.machine));
  EXPECT_EQ(rig.Drain(), std::vector<Key>{Named("Equals")});
  EXPECT_FALSE(rig.input.Continue(rig.machine));  // nothing taken is left over
  EXPECT_TRUE(rig.machine.keyboard.empty());
  EXPECT_TRUE(rig.input.TakeOne(rig.machine));
  EXPECT_EQ(rig.Drain(), std::vector<Key>{Named("Minus")});
  EXPECT_FALSE(rig.input.TakeOne(rig.machine));
}

}  // namespace
}  // namespace marquee
