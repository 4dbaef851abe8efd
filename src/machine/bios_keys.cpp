#include "machine/bios_keys.h"

#include <cctype>
#include <string>

namespace marquee {

namespace {

using namespace key_table;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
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
    if (modifier == Modifier::None) return k->plain;
    return Present(k->With(modifier));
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
