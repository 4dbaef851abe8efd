#include "machine/bios_keys.h"

#include <gtest/gtest.h>

namespace marquee {
namespace {

TEST(KeyNames, GiveTheBiosPairs) {
  struct Case {
    const char* name;
    Key key;
  };
  const Case cases[] = {
      {"a", {'a', 30}},       {"A", {'A', 30}},        {"<", {'<', 51}},      {"F2", {0, 60}},
      {"f1", {0, 59}},        {"Alt+F", {0, 33}},      {"Alt+d", {0, 32}},    {"Alt+I", {0, 23}},
      {"Alt+J", {0, 36}},     {"Alt+C", {0, 46}},      {"Ctrl+Home", {0, 119}}, {"Ctrl+End", {0, 117}},
      {"Shift+F4", {0, 87}},  {"Ctrl+F1", {0, 94}},    {"Alt+F10", {0, 113}}, {"Esc", {27, 1}},
      {"Enter", {13, 28}},    {"Backspace", {8, 14}},  {"Space", {32, 57}},   {"Tab", {9, 15}},
      {"Up", {0, 72}},        {"Down", {0, 80}},       {"Left", {0, 75}},     {"Right", {0, 77}},
      {"Home", {0, 71}},      {"End", {0, 79}},        {"PgUp", {0, 73}},     {"PgDn", {0, 81}},
      {"Ins", {0, 82}},       {"Del", {0, 83}},        {"Minus", {45, 12}},   {"Equals", {61, 13}},
      {"KpMinus", {45, 74}},  {"KpPlus", {43, 78}},    {"Kp0", {48, 82}},     {"Kp8", {56, 72}},
      {"Kp9", {57, 73}},      {"Ctrl+a", {1, 30}},     {"Shift+=", {'+', 13}}, {"Alt+1", {0, 120}},
      {"Ctrl+Minus", {31, 12}}, {"Ctrl+-", {31, 12}},  {"Ctrl+[", {27, 26}},  {"Ctrl+6", {30, 7}},
      {"Ctrl+Esc", {27, 1}},  {"Ctrl+Backspace", {127, 14}}, {"Alt+Minus", {0, 130}},
  };
  for (const auto& c : cases) {
    auto key = KeyForName(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(*key, c.key) << c.name;
  }
  // Nothing for keystrokes the standard BIOS read does not give.
  for (const char* bad : {"", "Foo", "Alt+", "Ctrl+Tab", "ab", "Alt+Up", "F11", "Alt+Esc",
                          "Alt+Backspace", "Alt+Enter", "Ctrl+=", "Ctrl+1"}) {
    EXPECT_FALSE(KeyForName(bad)) << bad;
  }
}

TEST(KeyNames, TypedCodesUseTheirKeysOrScanZero) {
  EXPECT_EQ(KeyForTypedCode('e'), (Key{'e', 18}));
  EXPECT_EQ(KeyForTypedCode(' '), (Key{' ', 57}));
  EXPECT_EQ(KeyForTypedCode('~'), (Key{'~', 41}));
  EXPECT_EQ(KeyForTypedCode(130), (Key{130, 0}));
  for (int c = 32; c <= 126; ++c) {
    ASSERT_TRUE(KeyForCharacter(static_cast<char>(c))) << c;
    EXPECT_NE(KeyForCharacter(static_cast<char>(c))->scan, 0) << c;
  }
}

}  // namespace
}  // namespace marquee
