// Host keys as the PC keyboard BIOS reports them (US layout, scan code set 1).
//
// A key press reaches SDL as a key-down event and, for keys that make a character, a
// text-input event right after it. Each press must give exactly one (ascii, scan)
// pair, so the two are combined:
//   - character keys (letters, digits, punctuation) without Ctrl or Alt take their
//     character from the text event, which follows the user's layout and accents, and
//     the scan code of the key that produced it; a key whose text never comes (a dead
//     key) gives nothing;
//   - every other key (Esc, Enter, Backspace, Tab, Space, function, cursor and keypad
//     keys) and every Ctrl or Alt combination gives its pair from the key-down event,
//     and the text event that may follow it is swallowed;
//   - text that arrives without a key (an input method) gives its characters with the
//     scan codes of their US keys, or 0.
// Key repeat needs nothing special: every repeated key-down comes with its own text.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "machine/types.h"

namespace marquee {

enum class KeyAction {
  Ignore,            // not a key the BIOS reports (a modifier, or no pair for this combination)
  Press,             // `key` is the pair, now
  AwaitText,         // the pair's character comes from the text event; `key` is what the
                     // US layout gives, whose scan code goes with that text
  ToggleFullscreen,  // the host's own shortcut (F11)
  Screenshot,        // the host's own shortcut (F12): the screen to a picture file
  ToggleReadingAids, // the host's own shortcut (F9): the reading aids on or off
  MarkerUp,          // Shift+F9: the reading line higher
  MarkerDown,        // Ctrl+F9: the reading line lower
};

struct KeyTranslation {
  KeyAction action = KeyAction::Ignore;
  Key key{};
  friend bool operator==(const KeyTranslation&, const KeyTranslation&) = default;
};

// What the key-down of `scancode` with the modifier state `mods` (SDL_Keymod bits:
// Shift, Ctrl, Alt, NumLock, CapsLock) means.
KeyTranslation TranslateKeyDown(SDL_Scancode scancode, std::uint16_t mods);

// Combines key-down and text events into one pair per key press, in the order SDL
// delivers them (a key-down, then its text, if any, before the next event).
class KeyCombiner {
 public:
  using Sink = std::function<void(Key)>;

  explicit KeyCombiner(Sink sink) : sink_(std::move(sink)) {}

  // Returns the action for the caller to carry out when it is a host shortcut; pairs
  // go to the sink. A repeated shortcut key is ignored.
  KeyAction KeyDown(SDL_Scancode scancode, std::uint16_t mods, bool repeat);
  void TextInput(std::string_view utf8);
  // The event queue is empty: a key-down whose text has not come gives none.
  void EndOfEvents();

 private:
  Sink sink_;
  std::optional<Key> awaiting_text_;  // the key whose text should come next
  bool swallow_text_ = false;         // the last key-down gave its pair already
};

}  // namespace marquee
