// The keyboard BIOS's (ascii, scan) pairs for the US layout, scan code set 1, by key
// name and by character: the one table of them. The window's key translation, the
// headless script and the program's own scan codes (screen/scan_codes.h) all come
// from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/types.h"

namespace marquee {

namespace key_table {

struct CharKey {
  char unshifted;
  char shifted;
  std::uint8_t scan;
};

// The character keys of the US layout with their scan codes.
inline constexpr std::array<CharKey, 47> kCharKeys = {{
    {'1', '!', 2},   {'2', '@', 3},   {'3', '#', 4},  {'4', '$', 5},  {'5', '%', 6},
    {'6', '^', 7},   {'7', '&', 8},   {'8', '*', 9},  {'9', '(', 10}, {'0', ')', 11},
    {'-', '_', 12},  {'=', '+', 13},  {'q', 'Q', 16}, {'w', 'W', 17}, {'e', 'E', 18},
    {'r', 'R', 19},  {'t', 'T', 20},  {'y', 'Y', 21}, {'u', 'U', 22}, {'i', 'I', 23},
    {'o', 'O', 24},  {'p', 'P', 25},  {'[', '{', 26}, {']', '}', 27}, {'a', 'A', 30},
    {'s', 'S', 31},  {'d', 'D', 32},  {'f', 'F', 33}, {'g', 'G', 34}, {'h', 'H', 35},
    {'j', 'J', 36},  {'k', 'K', 37},  {'l', 'L', 38}, {';', ':', 39}, {'\'', '"', 40},
    {'`', '~', 41},  {'\\', '|', 43}, {'z', 'Z', 44}, {'x', 'X', 45}, {'c', 'C', 46},
    {'v', 'V', 47},  {'b', 'B', 48},  {'n', 'N', 49}, {'m', 'M', 50}, {',', '<', 51},
    {'.', '>', 52},  {'/', '?', 53},
}};

enum class Modifier { None, Shift, Ctrl, Alt };

struct NamedKey {
  std::string_view name;  // lower case
  Key plain;
  Key shift;
  Key ctrl;
  Key alt;
  constexpr Key With(Modifier modifier) const {
    switch (modifier) {
      case Modifier::Shift: return shift;
      case Modifier::Ctrl: return ctrl;
      case Modifier::Alt: return alt;
      case Modifier::None: break;
    }
    return plain;
  }
};

constexpr Key K(int ascii, int scan) {
  return Key{static_cast<std::uint8_t>(ascii), static_cast<std::uint8_t>(scan)};
}

// Keys by name, with what each modifier makes of them ({0, 0} where the BIOS gives
// nothing). Alt with Esc, Enter or Backspace is a keystroke of the enhanced keyboard
// only, which the standard read (function 0) throws away.
inline constexpr std::array<NamedKey, 41> kNamedKeys = {{
    {"esc", K(27, 1), K(27, 1), K(27, 1), K(0, 0)},
    {"enter", K(13, 28), K(13, 28), K(10, 28), K(0, 0)},
    {"backspace", K(8, 14), K(8, 14), K(127, 14), K(0, 0)},
    {"space", K(32, 57), K(32, 57), K(32, 57), K(32, 57)},
    {"tab", K(9, 15), K(0, 15), K(0, 0), K(0, 0)},
    {"up", K(0, 72), K(0, 72), K(0, 0), K(0, 0)},
    {"down", K(0, 80), K(0, 80), K(0, 0), K(0, 0)},
    {"left", K(0, 75), K(0, 75), K(0, 115), K(0, 0)},
    {"right", K(0, 77), K(0, 77), K(0, 116), K(0, 0)},
    {"home", K(0, 71), K(0, 71), K(0, 119), K(0, 0)},
    {"end", K(0, 79), K(0, 79), K(0, 117), K(0, 0)},
    {"pgup", K(0, 73), K(0, 73), K(0, 132), K(0, 0)},
    {"pgdn", K(0, 81), K(0, 81), K(0, 118), K(0, 0)},
    {"ins", K(0, 82), K(0, 82), K(0, 0), K(0, 0)},
    {"del", K(0, 83), K(0, 83), K(0, 0), K(0, 0)},
    {"minus", K(45, 12), K(95, 12), K(31, 12), K(0, 130)},
    {"equals", K(61, 13), K(43, 13), K(0, 0), K(0, 131)},
    {"f1", K(0, 59), K(0, 84), K(0, 94), K(0, 104)},
    {"f2", K(0, 60), K(0, 85), K(0, 95), K(0, 105)},
    {"f3", K(0, 61), K(0, 86), K(0, 96), K(0, 106)},
    {"f4", K(0, 62), K(0, 87), K(0, 97), K(0, 107)},
    {"f5", K(0, 63), K(0, 88), K(0, 98), K(0, 108)},
    {"f6", K(0, 64), K(0, 89), K(0, 99), K(0, 109)},
    {"f7", K(0, 65), K(0, 90), K(0, 100), K(0, 110)},
    {"f8", K(0, 66), K(0, 91), K(0, 101), K(0, 111)},
    {"f9", K(0, 67), K(0, 92), K(0, 102), K(0, 112)},
    {"f10", K(0, 68), K(0, 93), K(0, 103), K(0, 113)},
    {"kpminus", K(45, 74), K(45, 74), K(0, 0), K(0, 0)},
    {"kpplus", K(43, 78), K(43, 78), K(0, 0), K(0, 0)},
    {"kpenter", K(13, 28), K(13, 28), K(10, 28), K(0, 0)},
    {"kpperiod", K(46, 83), K(0, 83), K(0, 0), K(0, 0)},
    {"kp0", K(48, 82), K(0, 82), K(0, 0), K(0, 0)},
    {"kp1", K(49, 79), K(0, 79), K(0, 117), K(0, 0)},
    {"kp2", K(50, 80), K(0, 80), K(0, 0), K(0, 0)},
    {"kp3", K(51, 81), K(0, 81), K(0, 118), K(0, 0)},
    {"kp4", K(52, 75), K(0, 75), K(0, 115), K(0, 0)},
    {"kp5", K(53, 76), K(0, 76), K(0, 0), K(0, 0)},
    {"kp6", K(54, 77), K(0, 77), K(0, 116), K(0, 0)},
    {"kp7", K(55, 71), K(0, 71), K(0, 119), K(0, 0)},
    {"kp8", K(56, 72), K(0, 72), K(0, 0), K(0, 0)},
    {"kp9", K(57, 73), K(0, 73), K(0, 132), K(0, 0)},
}};

constexpr const NamedKey* FindNamed(std::string_view lower_name) {
  for (const auto& k : kNamedKeys) {
    if (k.name == lower_name) return &k;
  }
  return nullptr;
}

// The character key that gives `c` unshifted or shifted.
constexpr const CharKey* FindChar(char c) {
  for (const auto& k : kCharKeys) {
    if (k.unshifted == c || k.shifted == c) return &k;
  }
  return nullptr;
}

}  // namespace key_table

// The pair for a printable ASCII character (32..126) typed on its key.
std::optional<Key> KeyForCharacter(char c);

// The pair for a CP437 code as typed text: ASCII characters on their keys, other codes
// (entered on the keypad with Alt) with scan code 0.
Key KeyForTypedCode(std::uint8_t code);

// The pair for a key name: a single printable character ("a", "A", "<"), a named key
// ("Esc", "Enter", "Backspace", "Space", "Tab", "Up", "Down", "Left", "Right", "Home",
// "End", "PgUp", "PgDn", "Ins", "Del", "Minus", "Equals", "F1".."F10", "KpMinus",
// "KpPlus", "KpEnter", "Kp0".."Kp9", "KpPeriod"), optionally with one modifier prefix
// "Shift+", "Ctrl+" or "Alt+" ("Alt+F", "Ctrl+Home", "Shift+F4"). Names are matched
// case-sensitively except for the modifier prefixes and the named keys.
std::optional<Key> KeyForName(std::string_view name);

}  // namespace marquee
