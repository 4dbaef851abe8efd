// The keyboard BIOS's (ascii, scan) pairs for the US layout, scan code set 1, by key
// name and by character: what the headless script types and what tests press.
#pragma once

#include <optional>
#include <string_view>

#include "machine/types.h"

namespace marquee {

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
