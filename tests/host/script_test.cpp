#include "host/headless/script.h"

#include <gtest/gtest.h>

#include <vector>

namespace marquee {
namespace {

TEST(ScriptParser, ReadsEveryCommand) {
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript("t.script",
                          "# a comment\n"
                          "key F2\n"
                          "\n"
                          "type Hi there\n"
                          "burst abc\n"
                          "  wait 250\n"
                          "pace 10\n"
                          "mouse right down\n"
                          "dump after-fill\n"
                          "beeps 2\n"
                          "expect-file SETUP.DAT 20 30\r\n"
                          "quit\n",
                          script, &error))
      << error;
  using K = ScriptCommand::Kind;
  ASSERT_EQ(script.commands.size(), 10u);
  EXPECT_EQ(script.commands[0].kind, K::Input);
  EXPECT_EQ(script.commands[0].input, (std::vector<InputEvent>{KeyPress{Key{0, 60}}}));
  EXPECT_EQ(script.commands[1].kind, K::Input);
  ASSERT_EQ(script.commands[1].input.size(), 8u);
  EXPECT_EQ(script.commands[1].input[2], (InputEvent{KeyPress{Key{' ', 57}}}));
  EXPECT_EQ(script.commands[1].line, 4);
  EXPECT_EQ(script.commands[2].kind, K::Burst);
  EXPECT_EQ(script.commands[3].kind, K::Wait);
  EXPECT_EQ(script.commands[3].number, 250);
  EXPECT_EQ(script.commands[4].kind, K::Pace);
  EXPECT_EQ(script.commands[5].kind, K::Input);
  EXPECT_EQ(script.commands[5].input,
            (std::vector<InputEvent>{MouseButtonChange{MouseButton::Right, true}}));
  EXPECT_EQ(script.commands[6].text, "after-fill");
  EXPECT_EQ(script.commands[7].number, 2);
  EXPECT_EQ(script.commands[8].bytes, std::string("\x20\x30"));
  EXPECT_EQ(script.commands[9].kind, K::Quit);
}

TEST(ScriptParser, ReadsTheVirtualControllersCommands) {
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript("t", "joystick plug\njoystick axis -32768\njoystick axis 32767\n"
                               "joystick button 3 down\njoystick button 1 up\njoystick unplug\n",
                          script, &error))
      << error;
  const std::vector<InputEvent> expected = {
      GamePortPlug{true},  GamePortAxis{-32768},         GamePortAxis{32767},
      GamePortButton{3, true}, GamePortButton{1, false}, GamePortPlug{false},
  };
  ASSERT_EQ(script.commands.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(script.commands[i].kind, ScriptCommand::Kind::Input) << "line " << i + 1;
    EXPECT_EQ(script.commands[i].input, (std::vector<InputEvent>{expected[i]})) << "line " << i + 1;
  }
}

TEST(ScriptParser, TypesUtf8AsCp437) {
  Script script;
  ASSERT_TRUE(ParseScript("t", "type caf\xC3\xA9\n", script, nullptr));
  ASSERT_EQ(script.commands[0].input.size(), 4u);
  EXPECT_EQ(script.commands[0].input[3], (InputEvent{KeyPress{Key{130, 0}}}));
}

TEST(ScriptParser, TakesLongTimesUpToTheScriptsTotal) {
  // Waits up to the whole at the end of the script, a hold, and trailing waits (which no
  // command follows, so no time passes for them) are fine.
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript("t", "wait 1000000000000\nkey a\nwait 999999999900\nhold 1\n"
                               "pace 1000000000000\nkey b\nwait 1000000000000\n",
                          script, &error))
      << error;
}

TEST(ScriptParser, ReportsErrorsWithFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"key F2\nfrobnicate\n", "t.script:2: unknown command 'frobnicate'"},
      {"\n\nkey Hyper+Q\n", "t.script:3: unknown key name 'Hyper+Q'"},
      {"wait soon\n", "t.script:1: wait needs milliseconds"},
      {"wait -5\n", "t.script:1: wait needs milliseconds"},
      {"mouse middle down\n", "t.script:1: mouse needs left|right down|up"},
      {"dump ../escape\n", "t.script:1: dump needs a plain name"},
      {"joystick axis 32768\n", "t.script:1: joystick needs plug, unplug, axis -32768..32767 or button 1..4 down|up"},
      {"joystick button 5 down\n", "t.script:1: joystick needs plug, unplug, axis -32768..32767 or button 1..4 down|up"},
      {"joystick button 1\n", "t.script:1: joystick needs plug, unplug, axis -32768..32767 or button 1..4 down|up"},
      {"joystick plug 2\n", "t.script:1: joystick needs plug, unplug, axis -32768..32767 or button 1..4 down|up"},
      {"type\n", "t.script:1: type needs text"},
      {"beeps\n", "t.script:1: beeps needs a count"},
      {"expect-file X 2\n", "t.script:1: expect-file bytes are two hex digits each"},
      // Times the nanosecond clock cannot hold are refused, not overflowed.
      {"key a\nwait 9223372036854775807\n", "t.script:2: wait takes at most 1000000000000 milliseconds"},
      {"pace 1000000000001\n", "t.script:1: pace takes at most 1000000000000 milliseconds"},
      {"hold 99999999999999999999\n", "t.script:1: hold needs milliseconds"},
      // An idle program lets waits pass at once, so the script's whole time must stay
      // within what the clock counts: each command comes a pace and its waits later,
      // each key of `type` a pace after the one before.
      {"wait 1000000000000\nkey a\nwait 1000000000000\nkey b\nwait 1000000000000\nkey c\n",
       "t.script:6: the script's waits and paces add up to more than 3000000000000 milliseconds here"},
      {"pace 1000000000000\nkey a\nkey b\ntype cd\n",
       "t.script:4: the script's waits and paces add up to more than 3000000000000 milliseconds here"},
  };
  for (const auto& [text, message] : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(ParseScript("t.script", text, script, &error)) << text;
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace marquee
