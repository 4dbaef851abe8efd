/*
 * Translates between host file names in UTF-8 and the CP437 names a DOS program sees, and matches
 * names against DOS wildcards. On the way out, bytes are decoded to code points, mapped to CP437
 * and, for a list of names, upper-cased and numbered where two would look alike. On the way in, a
 * DOS name is checked and then converted to UTF-8. No state is kept between calls, and letter case
 * is folded for ASCII letters only.
 */
#include "machine/dos_names.h"

#include <algorithm>
#include <map>
#include <set>

#include "machine/cp437.h"

namespace marquee::dos_names {

namespace {

// Lies above 0x10FFFF, the largest value the decoder accepts, so it cannot be mistaken for a
// character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at `pos` and advances past it; a byte that does not start
// a well-formed sequence (overlong forms and surrogates included) gives kInvalid and
// advances by one.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  // The caller must keep `pos` below s.size(); the end is not tested here.
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kInvalid;
  }
  // A sequence cut off by the end of the string must not be read past it. Only the lead byte is
  // skipped, so the bytes after it are decoded afresh.
  if (pos + static_cast<std::size_t>(extra) >= s.size()) {
    ++pos;
    return kInvalid;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kInvalid;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // `min` catches overlong forms: C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kInvalid;
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Splits a name at its last "." into base and extension; "." and ".." are all base.
void SplitAtLastDot(std::string_view name, std::string_view& base, std::string_view& ext) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || name == "." || name == "..") {
    base = name;
    ext = {};
    return;
  }
  base = name.substr(0, dot);
  ext = name.substr(dot + 1);
}

bool MatchPart(std::string_view pattern, std::string_view name) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == '*') return true;
    if (i >= name.size()) {
      if (p != '?') return false;
      continue;
    }
    if (p != '?' && UpperAscii(p) != UpperAscii(name[i])) return false;
  }
  return name.size() <= pattern.size();
}

}  // namespace

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::string ShownName(std::string_view host_name) {
  std::string out;
  out.reserve(host_name.size());
  std::size_t pos = 0;
  while (pos < host_name.size()) {
    const char32_t cp = NextCodePoint(host_name, pos);
    if (cp == kInvalid || cp < 0x20 || cp == 0x7F || cp == U'\\' || cp == U':' || cp == U'/') {
      out.push_back('?');
      continue;
    }
    if (cp < 0x7F) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    const auto code = cp437::FromUnicode(cp);
    out.push_back(code && *code >= 0x20 ? static_cast<char>(*code) : '?');
  }
  for (auto it = out.rbegin(); it != out.rend() && *it == ' '; ++it) *it = '?';
  return out;
}

std::vector<std::string> DistinctDosNames(const std::vector<std::string>& host_names) {
  std::vector<std::string> names;
  names.reserve(host_names.size());
  std::map<std::string, std::vector<std::size_t>> by_form;
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    names.push_back(UpperAscii(ShownName(host_names[i])));
    by_form[names.back()].push_back(i);
  }
  // Seeding with all the plain forms keeps a numbered name from colliding with a real one: beside
  // "A.TXT" and "A~2.TXT", the host name "a.txt" becomes "A~3.TXT".
  std::set<std::string> taken;
  for (const auto& [form, members] : by_form) taken.insert(form);
  for (auto& [form, members] : by_form) {
    if (members.size() < 2) continue;
    // Byte order of the host names decides which one keeps the plain form, so the order of the
    // input does not matter.
    std::sort(members.begin(), members.end(),
              [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });
    const auto dot = form.rfind('.');
    const bool has_extension = dot != std::string::npos && dot > 0;
    const std::string base = has_extension ? form.substr(0, dot) : form;
    const std::string extension = has_extension ? form.substr(dot) : std::string();
    int tail = 2;
    for (std::size_t k = 1; k < members.size(); ++k) {
      std::string name;
      do {
        name = base + "~" + std::to_string(tail++) + extension;
      } while (taken.count(name));
      taken.insert(name);
      names[members[k]] = std::move(name);
    }
  }
  return names;
}

std::optional<std::string> NewHostName(std::string_view dos_name) {
  // A DOS name never starts with "." (".T22" has no name part), so none is made here:
  // on the host it would be a hidden file.
  if (dos_name.empty() || dos_name[0] == '.' || HasWildcards(dos_name)) {
    return std::nullopt;
  }
  for (char c : dos_name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '\\' || c == '/' || c == ':') return std::nullopt;
  }
  return cp437::ToUtf8(dos_name);
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("?*") != std::string_view::npos;
}

// Base and extension are matched separately, so "*" alone has an empty extension and matches
// "README" but not "A.TXT".
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_ext, name_base, name_ext;
  SplitAtLastDot(pattern, pattern_base, pattern_ext);
  SplitAtLastDot(name, name_base, name_ext);
  return MatchPart(pattern_base, name_base) && MatchPart(pattern_ext, name_ext);
}

}  // namespace marquee::dos_names
