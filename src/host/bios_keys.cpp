#include "host/bios_keys.h"

#include <array>
#include <cctype>
#include <string>

namespace marquee {

namespace {

struct CharKey {
  char unshifted;
  char shifted;
  std::uint8_t scan;
};

// The character keys of the US layout with their scan codes.
constexpr std::array<CharKey, 47> kCharKeys = {{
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

struct NamedKey {
  std::string_view name;
  Key plain;
  Key shift;
  Key ctrl;
  Key alt;
};

constexpr Key K(int ascii, int scan) {
  return Key{static_cast<std::uint8_t>(ascii), static_cast<std::uint8_t>(scan)};
}

// Keys by name, with what each modifier makes of them ({0, 0} where the BIOS gives
// nothing). Alt with Esc, Enter or Backspace is a keystroke of the enhanced keyboard
// only, which the standard read (function 0) throws away.
constexpr std::array<NamedKey, 41> kNamedKeys = {{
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

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const NamedKey* FindNamed(std::string_view lower_name) {
  for (const auto& k : kNamedKeys) {
    if (k.name == lower_name) return &k;
  }
  return nullptr;
}

const CharKey* FindChar(char c) {
  for (const auto& k : kCharKeys) {
    if (k.unshifted == c || k.shifted == c) return &k;
  }
  return nullptr;
}

// Ctrl with the keys of the US layout that give a control character: 2 (NUL, as
// character 0), 6, minus, [, \ and ]; {0, 0} for the others.
Key CtrlPunctuation(std::uint8_t scan) {
  switch (scan) {
    case 3: return K(0, 3);
    case 7: return K(30, 7);
    case 12: return K(31, 12);
    case 26: return K(27, 26);
    case 27: return K(29, 27);
    case 43: return K(28, 43);
    default: return K(0, 0);
  }
}

enum class Modifier { None, Shift, Ctrl, Alt };

std::optional<Key> Present(Key key) {
  if (key.ascii == 0 && key.scan == 0) return std::nullopt;
  return key;
}

}  // namespace

std::optional<Key> KeyForCharacter(char c) {
  if (c == ' ') return K(32, 57);
  const CharKey* k = FindChar(c);
  if (!k) return std::nullopt;
  return Key{static_cast<std::uint8_t>(c), k->scan};
}

Key KeyForTypedCode(std::uint8_t code) {
  if (code >= 32 && code <= 126) return *KeyForCharacter(static_cast<char>(code));
  return Key{code, 0};
}

std::optional<Key> KeyForName(std::string_view name) {
  Modifier modifier = Modifier::None;
  const std::string lower = Lower(name);
  std::string_view base = name;
  for (auto [prefix, m] : {std::pair{"shift+", Modifier::Shift}, std::pair{"ctrl+", Modifier::Ctrl},
                           std::pair{"alt+", Modifier::Alt}}) {
    const std::string_view p(prefix);
    if (lower.size() > p.size() && lower.compare(0, p.size(), p) == 0) {
      modifier = m;
      base = name.substr(p.size());
      break;
    }
  }
  if (const NamedKey* k = FindNamed(Lower(base))) {
    switch (modifier) {
      case Modifier::None: return k->plain;
      case Modifier::Shift: return Present(k->shift);
      case Modifier::Ctrl: return Present(k->ctrl);
      case Modifier::Alt: return Present(k->alt);
    }
  }
  if (base.size() != 1) return std::nullopt;
  const char c = base[0];
  const CharKey* k = FindChar(c);
  switch (modifier) {
    case Modifier::None: return KeyForCharacter(c);
    case Modifier::Shift:
      if (!k) return std::nullopt;
      return Key{static_cast<std::uint8_t>(k->shifted), k->scan};
    case Modifier::Ctrl:
      if (!k) return std::nullopt;
      if (std::isalpha(static_cast<unsigned char>(c))) {
        return Key{static_cast<std::uint8_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 1), k->scan};
      }
      return Present(CtrlPunctuation(k->scan));
    case Modifier::Alt:
      if (!k) return std::nullopt;
      if (std::isalpha(static_cast<unsigned char>(c))) return Key{0, k->scan};
      if (k->scan >= 2 && k->scan <= 13) return Key{0, static_cast<std::uint8_t>(k->scan + 118)};
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace marquee
