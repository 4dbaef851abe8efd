#include "files/cp437_transliteration.h"

#include <unictype.h>
#include <uninorm.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace marquee {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// The C.UTF-8 locale's transliteration turns a letter into its base letter where
// code page 437 lacks it; the plain C locale has no such rules. The locale is made the
// thread's own only around each conversion, so nothing else in the process sees it.
class ThreadLocale {
 public:
  explicit ThreadLocale(locale_t locale) : previous_(locale ? uselocale(locale) : nullptr) {}
  ~ThreadLocale() {
    if (previous_) uselocale(previous_);
  }
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;

 private:
  locale_t previous_;
};

bool IsBullet(char32_t cp) {
  return cp == U'\u2022' || cp == U'\u2023' || cp == U'\u2043' || cp == U'\u25E6';
}

}  // namespace

Cp437Transliteration::Cp437Transliteration()
    : to_cp437_(iconv_open("CP437//TRANSLIT", "UTF-32LE")),
      translit_locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {}

Cp437Transliteration::~Cp437Transliteration() {
  if (to_cp437_ != kNoConversion) iconv_close(to_cp437_);
  if (translit_locale_) freelocale(translit_locale_);
}

bool Cp437Transliteration::IsCombiningMark(char32_t cp) {
  return uc_is_general_category(cp, UC_CATEGORY_M);
}

std::string_view Cp437Transliteration::LookUp(char32_t cp) {
  if (cp < 0x80) {
    static constexpr auto kAscii = [] {
      std::array<char, 128> all{};
      for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<char>(i);
      return all;
    }();
    return {&kAscii[cp], 1};
  }
  std::uint32_t entry = 0;
  if (cp <= 0xFFFF) {
    // Text keeps to a few dozen characters, nearly all of them in the BMP: a flat table
    // of 256 KB answers them with one look-up.
    if (bmp_entries_.empty()) bmp_entries_.assign(0x10000, 0);
    entry = bmp_entries_[cp];
    if (entry == 0) entry = bmp_entries_[cp] = Remember(cp);
  } else {
    const auto it = other_entries_.find(cp);
    if (it != other_entries_.end()) {
      entry = it->second;
    } else {
      entry = Remember(cp);
      other_entries_.emplace(cp, entry);
    }
  }
  return Answer(entry);
}

std::uint32_t Cp437Transliteration::Remember(char32_t cp) {
  const std::string answer = Transliterate(cp);
  // An answer is at most the 32 bytes Transliterate has room for.
  const auto entry = static_cast<std::uint32_t>(answers_.size() * kEntryScale + answer.size() + 1);
  answers_ += answer;
  return entry;
}

std::string Cp437Transliteration::Transliterate(char32_t cp) {
  // Format characters are invisible inside a word; marks are composed by the caller.
  if (uc_is_general_category(cp, UC_CATEGORY_Cf) || IsCombiningMark(cp)) return {};
  if (uc_is_general_category(cp, UC_CATEGORY_Z)) return " ";
  if (uc_is_general_category(cp, UC_CATEGORY_Pd)) return "-";
  if (IsBullet(cp)) return "*";
  if (to_cp437_ == kNoConversion) return " ";

  const std::array<unsigned char, 4> in_bytes = {
      static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
      static_cast<unsigned char>(cp >> 16), static_cast<unsigned char>(cp >> 24)};
  std::array<char, 32> out_bytes{};
  char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(in_bytes.data()));
  std::size_t in_left = in_bytes.size();
  char* out = out_bytes.data();
  std::size_t out_left = out_bytes.size();
  std::size_t result = 0;
  {
    const ThreadLocale locale(translit_locale_);
    iconv(to_cp437_, nullptr, nullptr, nullptr, nullptr);
    result = iconv(to_cp437_, &in, &in_left, &out, &out_left);
  }
  std::string text(out_bytes.data(), static_cast<std::size_t>(out - out_bytes.data()));
  // iconv writes "?" for what it cannot transliterate; an empty or failed answer is as
  // unknown. A control code in the answer would vanish in the conversion and glue two
  // words together.
  const bool unknown = result == static_cast<std::size_t>(-1) || text.empty() ||
                       std::all_of(text.begin(), text.end(), [](char c) { return c == '?'; });
  if (unknown) return " ";
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F || code == 0xFF) c = ' ';
  }
  return text;
}

unsigned char Cp437Transliteration::Compose(char32_t base, char32_t mark) {
  const char32_t composed = uc_composition(base, mark);
  if (composed == 0) return 0;
  const std::string_view bytes = Map(composed);
  // Only a letter code page 437 has is a gain; its base letter is already there.
  if (bytes.size() != 1 || static_cast<unsigned char>(bytes[0]) < 0x80) return 0;
  return static_cast<unsigned char>(bytes[0]);
}

}  // namespace marquee
