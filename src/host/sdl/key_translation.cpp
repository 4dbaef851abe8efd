#include "host/sdl/key_translation.h"

#include <array>
#include <string>

#include "machine/bios_keys.h"
#include "machine/cp437.h"

namespace marquee {

namespace {

enum class KeyClass {
  Character,  // makes a character: letters, digits, punctuation
  Named,      // gives its pair by its name in the BIOS table
  Keypad,     // keypad digit or period: the digit with NumLock, else the cursor key
  Fixed,      // a pair the BIOS table has no name for
  // The window's own keys, whatever the modifiers: operator actions.
  Fullscreen,
  Screenshot,
  ReadingAids,
};

struct HostKey {
  SDL_Scancode scancode;
  KeyClass key_class;
  std::string_view name;  // the BIOS table's name (machine/bios_keys.h)
  Key fixed{};
};

constexpr HostKey C(SDL_Scancode s, std::string_view character) {
  return {s, KeyClass::Character, character, {}};
}
constexpr HostKey N(SDL_Scancode s, std::string_view name) { return {s, KeyClass::Named, name, {}}; }
constexpr HostKey P(SDL_Scancode s, std::string_view name) { return {s, KeyClass::Keypad, name, {}}; }

// Every host key the window knows, by its position on the keyboard.
constexpr std::array<HostKey, 90> kHostKeys = {{
    // Character keys: 26 letters, 10 digits, 11 punctuation keys.
    C(SDL_SCANCODE_A, "a"), C(SDL_SCANCODE_B, "b"), C(SDL_SCANCODE_C, "c"),
    C(SDL_SCANCODE_D, "d"), C(SDL_SCANCODE_E, "e"), C(SDL_SCANCODE_F, "f"),
    C(SDL_SCANCODE_G, "g"), C(SDL_SCANCODE_H, "h"), C(SDL_SCANCODE_I, "i"),
    C(SDL_SCANCODE_J, "j"), C(SDL_SCANCODE_K, "k"), C(SDL_SCANCODE_L, "l"),
    C(SDL_SCANCODE_M, "m"), C(SDL_SCANCODE_N, "n"), C(SDL_SCANCODE_O, "o"),
    C(SDL_SCANCODE_P, "p"), C(SDL_SCANCODE_Q, "q"), C(SDL_SCANCODE_R, "r"),
    C(SDL_SCANCODE_S, "s"), C(SDL_SCANCODE_T, "t"), C(SDL_SCANCODE_U, "u"),
    C(SDL_SCANCODE_V, "v"), C(SDL_SCANCODE_W, "w"), C(SDL_SCANCODE_X, "x"),
    C(SDL_SCANCODE_Y, "y"), C(SDL_SCANCODE_Z, "z"),
    C(SDL_SCANCODE_1, "1"), C(SDL_SCANCODE_2, "2"), C(SDL_SCANCODE_3, "3"),
    C(SDL_SCANCODE_4, "4"), C(SDL_SCANCODE_5, "5"), C(SDL_SCANCODE_6, "6"),
    C(SDL_SCANCODE_7, "7"), C(SDL_SCANCODE_8, "8"), C(SDL_SCANCODE_9, "9"),
    C(SDL_SCANCODE_0, "0"),
    C(SDL_SCANCODE_MINUS, "-"), C(SDL_SCANCODE_EQUALS, "="), C(SDL_SCANCODE_LEFTBRACKET, "["),
    C(SDL_SCANCODE_RIGHTBRACKET, "]"), C(SDL_SCANCODE_BACKSLASH, "\\"),
    C(SDL_SCANCODE_SEMICOLON, ";"), C(SDL_SCANCODE_APOSTROPHE, "'"), C(SDL_SCANCODE_GRAVE, "`"),
    C(SDL_SCANCODE_COMMA, ","), C(SDL_SCANCODE_PERIOD, "."), C(SDL_SCANCODE_SLASH, "/"),
    // Keys without a character, or whose character does not depend on the layout.
    N(SDL_SCANCODE_ESCAPE, "Esc"), N(SDL_SCANCODE_RETURN, "Enter"),
    N(SDL_SCANCODE_BACKSPACE, "Backspace"), N(SDL_SCANCODE_TAB, "Tab"),
    N(SDL_SCANCODE_SPACE, "Space"),
    N(SDL_SCANCODE_F1, "F1"), N(SDL_SCANCODE_F2, "F2"), N(SDL_SCANCODE_F3, "F3"),
    N(SDL_SCANCODE_F4, "F4"), N(SDL_SCANCODE_F5, "F5"), N(SDL_SCANCODE_F6, "F6"),
    N(SDL_SCANCODE_F7, "F7"), N(SDL_SCANCODE_F8, "F8"),
    // F9 is the window's: the program has no use for it with any modifier.
    {SDL_SCANCODE_F9, KeyClass::ReadingAids, "", {}},
    N(SDL_SCANCODE_F10, "F10"),
    N(SDL_SCANCODE_HOME, "Home"), N(SDL_SCANCODE_UP, "Up"), N(SDL_SCANCODE_PAGEUP, "PgUp"),
    N(SDL_SCANCODE_LEFT, "Left"), N(SDL_SCANCODE_RIGHT, "Right"), N(SDL_SCANCODE_END, "End"),
    N(SDL_SCANCODE_DOWN, "Down"), N(SDL_SCANCODE_PAGEDOWN, "PgDn"),
    N(SDL_SCANCODE_INSERT, "Ins"), N(SDL_SCANCODE_DELETE, "Del"),
    N(SDL_SCANCODE_KP_MINUS, "KpMinus"), N(SDL_SCANCODE_KP_PLUS, "KpPlus"),
    N(SDL_SCANCODE_KP_ENTER, "KpEnter"),
    // Keypad / and * give their character whatever Shift says, and nothing with Ctrl
    // or Alt (keystrokes of the enhanced keyboard only).
    {SDL_SCANCODE_KP_DIVIDE, KeyClass::Fixed, "", Key{'/', 53}},
    {SDL_SCANCODE_KP_MULTIPLY, KeyClass::Fixed, "", Key{'*', 55}},
    // Keypad digits and period.
    P(SDL_SCANCODE_KP_0, "Kp0"), P(SDL_SCANCODE_KP_1, "Kp1"), P(SDL_SCANCODE_KP_2, "Kp2"),
    P(SDL_SCANCODE_KP_3, "Kp3"), P(SDL_SCANCODE_KP_4, "Kp4"), P(SDL_SCANCODE_KP_5, "Kp5"),
    P(SDL_SCANCODE_KP_6, "Kp6"), P(SDL_SCANCODE_KP_7, "Kp7"), P(SDL_SCANCODE_KP_8, "Kp8"),
    P(SDL_SCANCODE_KP_9, "Kp9"), P(SDL_SCANCODE_KP_PERIOD, "KpPeriod"),
    {SDL_SCANCODE_F11, KeyClass::Fullscreen, "", {}},
    {SDL_SCANCODE_F12, KeyClass::Screenshot, "", {}},
}};
static_assert(kHostKeys.size() == 26 + 10 + 11 + 5 + 10 + 10 + 5 + 11 + 2);

const HostKey* FindHostKey(SDL_Scancode scancode) {
  for (const HostKey& k : kHostKeys) {
    if (k.scancode == scancode) return &k;
  }
  return nullptr;
}

using Kind = KeyTranslation::Kind;

KeyTranslation Named(std::string_view prefix, std::string_view name, Kind kind = Kind::Press) {
  std::string full(prefix);
  full += name;
  if (auto key = KeyForName(full)) return {kind, *key, {}};
  return {};
}

KeyTranslation Operator(const OperatorAction& action) { return {Kind::Operator, {}, action}; }
KeyTranslation Pressed(Key key) { return {Kind::Press, key, {}}; }

bool IsLetter(std::string_view name) { return name.size() == 1 && name[0] >= 'a' && name[0] <= 'z'; }

}  // namespace

KeyTranslation TranslateKeyDown(SDL_Scancode scancode, std::uint16_t mods) {
  const HostKey* host_key = FindHostKey(scancode);
  if (!host_key) return {};
  const bool alt = (mods & KMOD_ALT) != 0;
  const bool ctrl = (mods & KMOD_CTRL) != 0;
  const bool shift = (mods & KMOD_SHIFT) != 0;
  // The BIOS looks at Alt first, then Ctrl, then Shift.
  const std::string_view prefix = alt ? "Alt+" : ctrl ? "Ctrl+" : shift ? "Shift+" : "";

  switch (host_key->key_class) {
    case KeyClass::Fullscreen: return Operator(ToggleFullscreen{});
    case KeyClass::Screenshot: return Operator(TakeScreenshot{});
    case KeyClass::ReadingAids:
      if (shift) return Operator(MoveMarker{-1});
      if (ctrl) return Operator(MoveMarker{1});
      return Operator(ToggleReadingAids{});
    case KeyClass::Fixed:
      if (alt || ctrl) return {};
      return Pressed(host_key->fixed);
    case KeyClass::Named: return Named(prefix, host_key->name);
    case KeyClass::Keypad: {
      if (alt) return {};  // Alt with keypad digits composes a code; not offered
      if (ctrl) return Named("Ctrl+", host_key->name);
      // The digit when exactly one of NumLock and Shift is on, else the cursor key.
      const bool digit = ((mods & KMOD_NUM) != 0) != shift;
      return Named(digit ? "" : "Shift+", host_key->name);
    }
    case KeyClass::Character: {
      if (alt || ctrl) return Named(prefix, host_key->name);
      const bool caps = (mods & KMOD_CAPS) != 0 && IsLetter(host_key->name);
      return Named(shift != caps ? "Shift+" : "", host_key->name, Kind::AwaitText);
    }
  }
  return {};
}

void KeyCombiner::KeyDown(SDL_Scancode scancode, std::uint16_t mods, bool repeat, Uint32 time) {
  // A key-down ends what the one before expected: a text that never came (a dead key)
  // gives nothing.
  pairing_ = Pairing{};
  pairing_.since = time;
  const KeyTranslation t = TranslateKeyDown(scancode, mods);
  switch (t.kind) {
    case Kind::Ignore:
      // A modifier or an unknown key: any text it makes is not tied to a key we know.
      if (FindHostKey(scancode)) pairing_.kind = Pairing::Kind::SwallowAny;
      return;
    case Kind::Press:
      Give(t.key);
      // A key that makes a character (Space's blank, a keypad digit) owns only that
      // text, and anything else that comes is typed text of its own; an Alt combination
      // owns the letter the window system still makes of it (Alt+F's "f"), whatever it
      // is. Other keys (Enter, Esc, the function and cursor keys) make no text.
      if (t.key.ascii >= 32 && t.key.ascii < 127) {
        pairing_.kind = Pairing::Kind::Swallow;
        pairing_.text = t.key.ascii;
      } else if ((mods & KMOD_ALT) != 0) {
        pairing_.kind = Pairing::Kind::SwallowAny;
      }
      return;
    case Kind::AwaitText:
      pairing_.kind = Pairing::Kind::AwaitText;
      pairing_.key = t.key;
      return;
    case Kind::Operator:
      pairing_.kind = Pairing::Kind::SwallowAny;
      // Held down, the reading line keeps moving; the toggles and the screenshot act
      // once a press.
      if (repeat && !std::holds_alternative<MoveMarker>(t.action)) return;
      actions_(t.action);
      return;
  }
}

void KeyCombiner::TextInput(std::string_view utf8, Uint32 time) {
  const std::u32string text = cp437::DecodeUtf8(utf8);
  // Unsigned, so that SDL's counter wrapping around changes nothing.
  Pairing pairing = static_cast<Uint32>(time - pairing_.since) <= kPairing ? pairing_ : Pairing{};
  pairing_ = Pairing{};
  if (pairing.kind == Pairing::Kind::SwallowAny ||
      (pairing.kind == Pairing::Kind::Swallow && !text.empty() && text.front() == pairing.text)) {
    return;
  }
  std::optional<Key> key;
  if (pairing.kind == Pairing::Kind::AwaitText) key = pairing.key;
  for (char32_t cp : text) {
    // Control characters are no typed text (Enter's and Tab's pairs come from their
    // key-downs).
    if (cp < 32 || cp == 127) continue;
    const auto code = cp437::FromUnicode(cp);
    const std::optional<Key> own = key;
    key.reset();  // only the first character belongs to the key
    if (!code) continue;
    Give(own ? Key{*code, own->scan} : KeyForTypedCode(*code));
  }
}

}  // namespace marquee
