// Host keys as the PC keyboard BIOS reports them (US layout, scan code set 1).
//
// A key press reaches SDL as a key-down event and, for keys that make a character, a
// text-input event after it: right after it from the window system, or later from an
// input method, and either way perhaps in a later look at SDL's queue. Each press must
// give exactly one (ascii, scan) pair, so the two are paired, whenever the text comes
// (before the next key-down, and within a second):
//   - character keys (letters, digits, punctuation) without Ctrl or Alt take their
//     character from the text event, which follows the user's layout and accents, and
//     the scan code of the key that produced it; a key whose text never comes (a dead
//     key) gives nothing;
//   - every other key (Esc, Enter, Backspace, Tab, Space, function, cursor and keypad
//     keys) and every Ctrl or Alt combination gives its pair from the key-down event,
//     at once (no key waits for a text), and the text event that may follow it is
//     swallowed (only text a key of that kind makes: Space's blank, a keypad digit);
//   - text that arrives without a key (an input method) gives its characters with the
//     scan codes of their US keys, or 0.
// Key repeat needs nothing special: every repeated key-down comes with its own text.
//
// F9 (the reading aids; with Shift or Ctrl, their reading line), F11 (fullscreen) and
// F12 (a screenshot) are the window's own, with any modifier: they become operator
// actions (host/input/operator_action.h) and never reach the program, which has no use
// for them.
#pragma once

#include <SDL_keycode.h>
#include <SDL_stdinc.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "host/input/input_event.h"
#include "host/input/operator_action.h"
#include "machine/types.h"

namespace marquee {

struct KeyTranslation {
  enum class Kind : std::uint8_t {
    Ignore,     // not a key the BIOS reports (a modifier, or no pair for this combination)
    Press,      // `key` is the pair, now
    AwaitText,  // the pair's character comes from the text event; `key` is what the
                // US layout gives, whose scan code goes with that text
    Operator,   // the front-end's own: `action` (F9 and its modifiers, F11, F12)
  };
  Kind kind = Kind::Ignore;
  Key key{};
  OperatorAction action{};
  friend bool operator==(const KeyTranslation&, const KeyTranslation&) = default;
};

// What the key-down of `scancode` with the modifier state `mods` (SDL_Keymod bits:
// Shift, Ctrl, Alt, NumLock, CapsLock) means.
KeyTranslation TranslateKeyDown(SDL_Scancode scancode, std::uint16_t mods);

// Combines key-down and text events into one pair per key press, in the order SDL
// delivers them (a key-down, then its text, if any, before the next key-down), whatever
// looks at the queue come between them. Pairs go to the input sink as key presses, the
// window's own keys to the operator's sink; nothing else comes out. Times are the
// events' timestamps (milliseconds, as SDL counts them).
class KeyCombiner {
 public:
  // How long after its key-down a text still belongs to it.
  static constexpr Uint32 kPairing = 1000;

  KeyCombiner(InputSink input, OperatorSink actions)
      : input_(std::move(input)), actions_(std::move(actions)) {}

  // A repeated F9, F11 or F12 gives nothing; the reading line's keys move it on while
  // they are held.
  void KeyDown(SDL_Scancode scancode, std::uint16_t mods, bool repeat, Uint32 time = 0);
  void TextInput(std::string_view utf8, Uint32 time = 0);

 private:
  void Give(Key key) { input_(KeyPress{key}); }

  // What the last key-down expects of the text that follows it.
  struct Pairing {
    enum class Kind : std::uint8_t { None, AwaitText, Swallow, SwallowAny } kind = Kind::None;
    Key key{};             // AwaitText: the key whose scan code goes with the text
    char32_t text = 0;     // Swallow: the one character the key makes
    Uint32 since = 0;      // the key-down's time
  };

  InputSink input_;
  OperatorSink actions_;
  Pairing pairing_;
};

}  // namespace marquee
