// Keyboard scan codes of the keys the program's screens answer, as the keyboard BIOS
// reports them: each is looked up in the BIOS key table (machine/bios_keys.h) when the
// program is compiled, so that the table stays the one place they are written down.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/bios_keys.h"

namespace marquee::scan {

namespace from_table {

// The scan code of a named key with a modifier; a name not in the table does not
// compile. (Loops over the table rather than pointers into it: a sanitizing build
// cannot compare pointers at compile time.)
consteval std::uint8_t Named(std::string_view name,
                             key_table::Modifier modifier = key_table::Modifier::None) {
  for (const key_table::NamedKey& key : key_table::kNamedKeys) {
    if (key.name == name && key.With(modifier).scan != 0) return key.With(modifier).scan;
  }
  throw "not a key of the BIOS table";
}

// The scan code of a character key; Alt with a letter reports the same code.
consteval std::uint8_t OfChar(char c) {
  for (const key_table::CharKey& key : key_table::kCharKeys) {
    if (key.unshifted == c || key.shifted == c) return key.scan;
  }
  throw "not a key of the BIOS table";
}

}  // namespace from_table

constexpr std::uint8_t kEsc = from_table::Named("esc");
constexpr std::uint8_t kMinus = from_table::Named("minus");
constexpr std::uint8_t kEquals = from_table::Named("equals");
constexpr std::uint8_t kBackspace = from_table::Named("backspace");
constexpr std::uint8_t kAltI = from_table::OfChar('i');
constexpr std::uint8_t kP = from_table::OfChar('p');
constexpr std::uint8_t kAltD = from_table::OfChar('d');
constexpr std::uint8_t kAltF = from_table::OfChar('f');
constexpr std::uint8_t kAltJ = from_table::OfChar('j');
constexpr std::uint8_t kAltC = from_table::OfChar('c');
constexpr std::uint8_t kB = from_table::OfChar('b');
constexpr std::uint8_t kPeriod = from_table::OfChar('.');
constexpr std::uint8_t kSpace = from_table::Named("space");
constexpr std::uint8_t kF1 = from_table::Named("f1");
constexpr std::uint8_t kF2 = from_table::Named("f2");
constexpr std::uint8_t kF3 = from_table::Named("f3");
constexpr std::uint8_t kF5 = from_table::Named("f5");
constexpr std::uint8_t kF10 = from_table::Named("f10");
constexpr std::uint8_t kHome = from_table::Named("home");
constexpr std::uint8_t kUp = from_table::Named("up");
constexpr std::uint8_t kPgUp = from_table::Named("pgup");
constexpr std::uint8_t kLeft = from_table::Named("left");
constexpr std::uint8_t kRight = from_table::Named("right");
constexpr std::uint8_t kEnd = from_table::Named("end");
constexpr std::uint8_t kDown = from_table::Named("down");
constexpr std::uint8_t kPgDn = from_table::Named("pgdn");
constexpr std::uint8_t kIns = from_table::Named("ins");
constexpr std::uint8_t kDel = from_table::Named("del");
constexpr std::uint8_t kShiftF4 = from_table::Named("f4", key_table::Modifier::Shift);
constexpr std::uint8_t kCtrlEnd = from_table::Named("end", key_table::Modifier::Ctrl);
constexpr std::uint8_t kCtrlHome = from_table::Named("home", key_table::Modifier::Ctrl);
constexpr std::uint8_t kCtrlPgUp = from_table::Named("pgup", key_table::Modifier::Ctrl);
constexpr std::uint8_t kCtrlPgDn = from_table::Named("pgdn", key_table::Modifier::Ctrl);
constexpr std::uint8_t kLeftBracket = from_table::OfChar('[');
constexpr std::uint8_t kRightBracket = from_table::OfChar(']');

}  // namespace marquee::scan
