// What the editor holds for a Unicode character: its code page 437 code, or the plain
// text that stands for it.
//
// The letters code page 437 has become their codes; typographic punctuation becomes its
// plain form (’ ‘ → ', “ ” → ", dashes → -, … → ..., • → *, every kind of space → a
// space); a letter it lacks becomes its base letter (ő → o, ł → l); invisible format
// characters (soft hyphen, zero-width space, byte-order mark) vanish; and anything else
// becomes a space, so that no two words are ever glued together. The transliteration is
// glibc's iconv (CP437//TRANSLIT in the C.UTF-8 locale, which carries the base-letter
// rules); the rules above are laid over it where it answers otherwise ("--" for an
// em dash, "o" for a bullet, 0xFF for a no-break space, "?" for the unknown).
#pragma once

#include <iconv.h>
#include <locale.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marquee {

class Cp437Transliteration {
 public:
  Cp437Transliteration();
  ~Cp437Transliteration();
  Cp437Transliteration(const Cp437Transliteration&) = delete;
  Cp437Transliteration& operator=(const Cp437Transliteration&) = delete;

  // The bytes for code point `cp` (a combining mark gives none: see Compose). Code
  // points below 0x80 are themselves, control characters included. Each answer is
  // worked out once and then remembered; the view lives until the next call.
  std::string_view Map(char32_t cp) {
    // The usual case first: a character of the BMP asked for before.
    if (cp >= 0x80 && cp <= 0xFFFF && !bmp_entries_.empty()) {
      if (const std::uint32_t entry = bmp_entries_[cp]) return Answer(entry);
    }
    return LookUp(cp);
  }

  // What Map answers for a code point of 0x80 or more, worked out afresh each time.
  std::string Transliterate(char32_t cp);

  // A combining mark that follows `base`: the one code page 437 code of the composed
  // letter (e + U+0301 → é, 0x82), or 0 when code page 437 has no such letter.
  unsigned char Compose(char32_t base, char32_t mark);

  static bool IsCombiningMark(char32_t cp);

 private:
  // Where Map's answer for a code point is kept: 0 while it has not been asked for,
  // otherwise (offset in answers_) * kEntryScale + length + 1.
  static constexpr std::uint32_t kEntryScale = 64;
  std::uint32_t Remember(char32_t cp);
  std::string_view Answer(std::uint32_t entry) const {
    return std::string_view(answers_).substr(entry / kEntryScale, entry % kEntryScale - 1);
  }
  std::string_view LookUp(char32_t cp);

  iconv_t to_cp437_;
  locale_t translit_locale_;
  std::vector<std::uint32_t> bmp_entries_;  // U+0000..U+FFFF, made at the first use
  std::unordered_map<char32_t, std::uint32_t> other_entries_;
  std::string answers_;  // every answer so far, one after another
};

}  // namespace marquee
