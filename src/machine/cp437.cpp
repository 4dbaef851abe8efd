// Code page 437 and Unicode. The table is the character set of the PC's video adapter:
// codes 1..31 and 127 are shown as the graphic symbols the adapter draws for them, not
// as control characters. The build-time glyph generator links this file too, so the
// shapes compiled into the program are picked through this very table.
#include "machine/cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace marquee::cp437 {
namespace {

// What each CP437 code shows. Code 0 shows nothing and is given as a blank.
constexpr std::array<char32_t, 256> kToUnicode = {
    // 0x00..0x1F: the adapter's symbols for the control codes.
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',  //
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',  //
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',  //
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',  //
    // 0x20..0x7F: ASCII, with the house symbol at 0x7F.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  //
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  //
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  //
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  //
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  //
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 0x80..0xAF: accented letters, currency, punctuation.
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  //
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',  //
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  //
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',  //
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  //
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',  //
    // 0xB0..0xDF: shades, box drawing, blocks.
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  //
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',  //
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  //
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',  //
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  //
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',  //
    // 0xE0..0xFF: Greek letters and mathematical signs; 0xFF is a non-breaking blank.
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  //
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',  //
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  //
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',  //
};

struct ReverseEntry {
  char32_t cp;
  std::uint8_t code;
};

// Code points above ASCII with their codes, sorted for binary search. Codes 0..127 map
// to themselves and are handled before the search.
constexpr auto kFromUnicode = [] {
  std::array<ReverseEntry, 256 - 95 - 1> entries{};  // codes 1..31 and 127..255
  std::size_t n = 0;
  for (std::size_t code = 1; code < 256; ++code) {
    if (code >= 32 && code < 127) continue;
    entries[n++] = {kToUnicode[code], static_cast<std::uint8_t>(code)};
  }
  std::sort(entries.begin(), entries.end(),
            [](const ReverseEntry& a, const ReverseEntry& b) { return a.cp < b.cp; });
  return entries;
}();

static_assert(std::adjacent_find(kFromUnicode.begin(), kFromUnicode.end(),
                                 [](const ReverseEntry& a, const ReverseEntry& b) {
                                   return a.cp == b.cp;
                                 }) == kFromUnicode.end(),
              "every symbol is shown by one code only");

void AppendUtf8(std::string& out, char32_t cp) {
  auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (cp < 0x80) {
    out += byte(cp);
  } else if (cp < 0x800) {
    out += byte(0xC0 | (cp >> 6));
    out += byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += byte(0xE0 | (cp >> 12));
    out += byte(0x80 | ((cp >> 6) & 0x3F));
    out += byte(0x80 | (cp & 0x3F));
  } else {
    out += byte(0xF0 | (cp >> 18));
    out += byte(0x80 | ((cp >> 12) & 0x3F));
    out += byte(0x80 | ((cp >> 6) & 0x3F));
    out += byte(0x80 | (cp & 0x3F));
  }
}

// Decodes one well-formed sequence at `pos`. Returns the code point and its length, or
// a length of 0 when the bytes there are not valid UTF-8 (overlong forms, surrogates and
// values above U+10FFFF included).
std::pair<char32_t, std::size_t> DecodeOne(std::string_view s, std::size_t pos) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, cp = lead & 0x1Fu, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, cp = lead & 0x0Fu, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, cp = lead & 0x07u, min = 0x10000;
  } else {
    return {0, 0};
  }
  if (s.size() - pos < len) return {0, 0};
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char c = at(i);
    if ((c & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (c & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
  return {cp, len};
}

}  // namespace

char32_t ToUnicode(std::uint8_t code) { return kToUnicode[code]; }

std::optional<std::uint8_t> FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<std::uint8_t>(cp);
  const auto it = std::lower_bound(kFromUnicode.begin(), kFromUnicode.end(), cp,
                                   [](const ReverseEntry& e, char32_t v) { return e.cp < v; });
  if (it != kFromUnicode.end() && it->cp == cp) return it->code;
  return std::nullopt;
}

std::string ToUtf8(std::string_view cp437_bytes) {
  std::string out;
  out.reserve(cp437_bytes.size());
  for (const char c : cp437_bytes) AppendUtf8(out, ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto [cp, len] = DecodeOne(utf8, pos);
    if (len == 0) {
      ++pos;  // an invalid byte: skip it alone and resynchronise on the next one
      continue;
    }
    out += cp;
    pos += len;
  }
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char32_t cp : DecodeUtf8(utf8)) {
    if (const auto code = FromUnicode(cp)) out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace marquee::cp437
