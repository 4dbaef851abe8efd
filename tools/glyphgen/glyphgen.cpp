// glyphgen: makes the code page 437 character shapes that are compiled into the machine
// (machine/glyphs.h) from bitmap fonts that Debian ships.
//
//   glyphgen --out FILE.cpp --text16 FONT... --cell14 FONT... --cell8 FONT...
//            [--skip FIRST-LAST]... [--preview FILE.pgm]
//
// Each size takes an ordered list of fonts: PSF1 or PSF2 files with a Unicode table
// (console-setup's fonts, decompressed), or GNU Unifont's .hex file. For each CP437 code
// the Unicode code point it shows (machine/cp437) is looked up in the first font of the
// list, then in the next, and so on. A font's glyph is not taken when the font lists it
// only as a stand-in for another CP437 character, when it is blank for a visible
// character, or when the code point falls in a --skip range (hex code points) given
// after that font. A font may carry a few symbols under a neighbouring code point (see
// kAlternates). A glyph taken from a font of another height is fitted: its inked rows
// are kept, rows most like their upper neighbour are dropped while it is too tall, and it
// is placed at the same height relative to the capital letters. Unifont's double-width
// glyphs are never used. Codes 0 and 255 are blank. A code that no font supplies, or a
// font that cannot be read, fails the run.
//
// The fonts come from outside: every size, count and offset in them is checked before use.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/cp437.h"

namespace {

using Rows = std::vector<std::uint8_t>;  // one byte per pixel row, bit 7 the leftmost pixel

// Where the capital letters of a font sit: the first and last inked row of 'H'.
struct CapBand {
  int top = 0;
  int bottom = 0;
};

// A code point range that a font's table lists but whose shapes are not to be trusted.
struct Skip {
  char32_t first = 0;
  char32_t last = 0;
};

struct Font {
  std::string name;
  int height = 0;
  std::vector<Rows> glyphs;
  std::vector<std::vector<char32_t>> listed;      // per glyph, its code points in table order
  std::map<char32_t, std::size_t> by_code_point;  // first glyph listed for a code point wins
  CapBand caps;
  std::vector<Skip> skips;
};

// Symbols that console fonts list under a neighbouring code point of the same shape.
struct Alternate {
  char32_t wanted;
  char32_t also;
};
constexpr Alternate kAlternates[] = {
    {U'\u25BA', U'\u25B6'},  // black right-pointing pointer / triangle (code 16)
    {U'\u25C4', U'\u25C0'},  // black left-pointing pointer / triangle (code 17)
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot open " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) Fail("cannot read " + path);
  constexpr std::size_t kMostBytes = 64u << 20;  // far above any font we take
  if (bytes.size() > kMostBytes) Fail(path + " is too large for a font");
  return bytes;
}

// Little-endian reads that refuse to leave the buffer.
std::uint32_t ReadLe(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t size) {
  if (at > b.size() || b.size() - at < size) Fail("read past the end of the font");
  std::uint32_t v = 0;
  for (std::size_t i = size; i-- > 0;) v = (v << 8) | b[at + i];
  return v;
}

void AddCodePoint(Font& font, char32_t cp, std::size_t glyph) {
  if (cp > 0x10FFFF || glyph >= font.glyphs.size()) return;
  font.listed.resize(font.glyphs.size());
  font.listed[glyph].push_back(cp);
  font.by_code_point.emplace(cp, glyph);
}

// PSF1: 4-byte header (magic 36 04, mode, height), 256 or 512 glyphs of `height` bytes,
// then, with a table, per glyph 16-bit code points up to FFFF; FFFE starts sequences of
// combining forms, which are skipped.
Font ParsePsf1(const std::string& name, const std::vector<std::uint8_t>& b) {
  Font font;
  font.name = name;
  const std::uint8_t mode = static_cast<std::uint8_t>(ReadLe(b, 2, 1));
  font.height = static_cast<int>(ReadLe(b, 3, 1));
  if (font.height < 1 || font.height > 32) Fail("unusable glyph height");
  const std::size_t count = (mode & 0x01) ? 512 : 256;
  const std::size_t rows = static_cast<std::size_t>(font.height);
  std::size_t at = 4;
  if (b.size() - at < count * rows) Fail("glyph data is cut short");
  for (std::size_t g = 0; g < count; ++g, at += rows) {
    font.glyphs.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + rows));
  }
  if ((mode & 0x06) == 0) Fail("no Unicode table");
  for (std::size_t g = 0; g < count && b.size() - at >= 2; ++g) {
    bool in_sequence = false;
    while (b.size() - at >= 2) {
      const auto v = static_cast<char32_t>(ReadLe(b, at, 2));
      at += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) in_sequence = true;
      else if (!in_sequence) AddCodePoint(font, v, g);
    }
  }
  return font;
}

// PSF2: 32-byte header of little-endian words (magic, version, header size, flags, glyph
// count, bytes per glyph, height, width), the glyphs, then, with flag 1, per glyph UTF-8
// code points up to FF; FE starts sequences, which are skipped.
Font ParsePsf2(const std::string& name, const std::vector<std::uint8_t>& b) {
  Font font;
  font.name = name;
  const std::uint32_t header_size = ReadLe(b, 8, 4);
  const std::uint32_t flags = ReadLe(b, 12, 4);
  const std::uint32_t count = ReadLe(b, 16, 4);
  const std::uint32_t glyph_size = ReadLe(b, 20, 4);
  const std::uint32_t height = ReadLe(b, 24, 4);
  const std::uint32_t width = ReadLe(b, 28, 4);
  if (width < 1 || width > 8) Fail("glyphs are not 8 pixels wide");
  if (height < 1 || height > 32 || glyph_size != height) Fail("unusable glyph size");
  if (count < 1 || count > 65536) Fail("unusable glyph count");
  if (header_size < 32 || header_size > b.size()) Fail("bad header size");
  font.height = static_cast<int>(height);
  std::size_t at = header_size;
  if (b.size() - at < static_cast<std::size_t>(count) * glyph_size) Fail("glyph data is cut short");
  for (std::uint32_t g = 0; g < count; ++g, at += glyph_size) {
    font.glyphs.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + glyph_size));
  }
  if ((flags & 0x01) == 0) Fail("no Unicode table");
  for (std::uint32_t g = 0; g < count && at < b.size(); ++g) {
    std::string chars;
    bool in_sequence = false;
    while (at < b.size()) {
      const std::uint8_t c = b[at++];
      if (c == 0xFF) break;
      if (c == 0xFE) in_sequence = true;
      else if (!in_sequence) chars += static_cast<char>(c);
    }
    for (const char32_t cp : marquee::cp437::DecodeUtf8(chars)) AddCodePoint(font, cp, g);
  }
  return font;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Unifont .hex: lines "CODEPOINT:BITMAP", the bitmap 32 hex digits for an 8 x 16 glyph
// or 64 for a 16 x 16 one. Only the 8-pixel-wide glyphs are taken; lines that do not
// parse are skipped.
Font ParseUnifontHex(const std::string& name, const std::vector<std::uint8_t>& b) {
  Font font;
  font.name = name;
  font.height = 16;
  std::istringstream in(std::string(b.begin(), b.end()));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 6) continue;
    const std::string_view bitmap = std::string_view(line).substr(colon + 1);
    if (bitmap.size() != 32) continue;  // double width, or malformed
    char32_t cp = 0;
    bool ok = true;
    for (std::size_t i = 0; i < colon && ok; ++i) {
      const int d = HexDigit(line[i]);
      ok = d >= 0;
      cp = (cp << 4) | static_cast<char32_t>(d < 0 ? 0 : d);
    }
    Rows rows(16);
    for (std::size_t r = 0; r < 16 && ok; ++r) {
      const int hi = HexDigit(bitmap[2 * r]);
      const int lo = HexDigit(bitmap[2 * r + 1]);
      ok = hi >= 0 && lo >= 0;
      rows[r] = static_cast<std::uint8_t>(ok ? hi * 16 + lo : 0);
    }
    if (!ok || font.by_code_point.count(cp) != 0) continue;
    font.glyphs.push_back(std::move(rows));
    AddCodePoint(font, cp, font.glyphs.size() - 1);
  }
  if (font.glyphs.empty()) Fail("no 8-pixel-wide glyphs");
  return font;
}

std::optional<std::pair<int, int>> InkedRows(const Rows& rows) {
  const auto first = std::find_if(rows.begin(), rows.end(), [](std::uint8_t r) { return r != 0; });
  if (first == rows.end()) return std::nullopt;
  const auto last = std::find_if(rows.rbegin(), rows.rend(), [](std::uint8_t r) { return r != 0; });
  return std::pair{static_cast<int>(first - rows.begin()),
                   static_cast<int>(rows.rend() - last) - 1};
}

CapBand FindCapBand(const Font& font) {
  const auto it = font.by_code_point.find(U'H');
  if (it != font.by_code_point.end()) {
    if (const auto inked = InkedRows(font.glyphs[it->second])) return {inked->first, inked->second};
  }
  return {0, font.height - 1};
}

Font LoadFont(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadFile(path);
  const std::string name = BaseName(path);
  Font font;
  try {
    if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) {
      font = ParsePsf1(name, bytes);
    } else if (bytes.size() >= 4 && ReadLe(bytes, 0, 4) == 0x864AB572u) {
      font = ParsePsf2(name, bytes);
    } else {
      font = ParseUnifontHex(name, bytes);
    }
  } catch (const std::exception& e) {
    Fail(path + ": " + e.what());
  }
  font.caps = FindCapBand(font);
  return font;
}

// A printable character that code page 437 has (its control codes excluded).
bool IsCp437Character(char32_t cp) {
  return cp >= 0x20 && cp != 0x7F && marquee::cp437::FromUnicode(cp).has_value();
}

// The glyph a font has for `cp`, if it is really that character's. Console fonts list
// some characters under the glyph of a look-alike (double box lines under single ones,
// a triangle under an arrow); a glyph whose table entry names another CP437 character
// first is such a stand-in and is not taken. Nor is a blank glyph for a visible one.
const Rows* FindExact(const Font& font, char32_t cp) {
  for (const Skip& skip : font.skips) {
    if (cp >= skip.first && cp <= skip.last) return nullptr;
  }
  const auto it = font.by_code_point.find(cp);
  if (it == font.by_code_point.end()) return nullptr;
  const std::size_t glyph = it->second;
  for (const char32_t other : font.listed[glyph]) {
    if (other == cp) break;
    if (IsCp437Character(other)) return nullptr;
  }
  const Rows& rows = font.glyphs[glyph];
  const bool blank = std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
  if (blank && cp != U' ' && cp != U'\u00A0') return nullptr;
  return &rows;
}

const Rows* Find(const Font& font, char32_t cp) {
  if (const Rows* rows = FindExact(font, cp)) return rows;
  for (const Alternate& alt : kAlternates) {
    if (alt.wanted != cp) continue;
    if (const Rows* rows = FindExact(font, alt.also)) return rows;
  }
  return nullptr;
}

// A glyph of font `from` made `height` rows tall for a size whose capitals sit in `to`.
Rows Fit(const Rows& glyph, const Font& from, int height, CapBand to) {
  Rows out(static_cast<std::size_t>(height), 0);
  const auto inked = InkedRows(glyph);
  if (!inked) return out;
  Rows ink(glyph.begin() + inked->first, glyph.begin() + inked->second + 1);
  while (ink.size() > out.size()) {
    std::size_t drop = 1;
    int least = 9;
    for (std::size_t i = 1; i < ink.size(); ++i) {
      const int change = std::popcount(static_cast<unsigned>(ink[i] ^ ink[i - 1]));
      if (change < least) least = change, drop = i;
    }
    ink.erase(ink.begin() + static_cast<std::ptrdiff_t>(drop));
  }
  // Keep the glyph's middle at the same place relative to the capital letters.
  const double middle = (inked->first + inked->second) / 2.0;
  const double from_span = std::max(1, from.caps.bottom - from.caps.top);
  const double to_span = std::max(1, to.bottom - to.top);
  const double target = to.top + (middle - from.caps.top) * to_span / from_span;
  const int size = static_cast<int>(ink.size());
  const int top = std::clamp(static_cast<int>(std::lround(target - (size - 1) / 2.0)), 0, height - size);
  std::copy(ink.begin(), ink.end(), out.begin() + top);
  return out;
}

struct Size {
  const char* option;     // command-line option naming its fonts
  const char* array;      // name of the generated table
  const char* function;   // accessor declared in machine/glyphs.h
  int height;
  std::vector<Font> fonts;
  std::vector<Rows> shapes;                   // 256 glyphs, filled by Build
  std::map<std::string, int> taken_from;      // font name -> glyph count
  std::vector<std::string> fallbacks;         // notes on codes not taken from the first font
};

std::string Hex(char32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<unsigned>(v));
  return buf;
}

void Build(Size& size) {
  if (size.fonts.empty()) Fail(std::string("no font given for ") + size.option);
  const Font& first = size.fonts.front();
  if (first.height != size.height) {
    Fail(first.name + " is " + std::to_string(first.height) + " rows high; " + size.option + " needs " +
         std::to_string(size.height));
  }
  size.shapes.assign(256, Rows(static_cast<std::size_t>(size.height), 0));
  for (int code = 1; code < 255; ++code) {
    const char32_t cp = marquee::cp437::ToUnicode(static_cast<std::uint8_t>(code));
    bool found = false;
    for (const Font& font : size.fonts) {
      const Rows* glyph = Find(font, cp);
      if (glyph == nullptr) continue;
      Rows& shape = size.shapes[static_cast<std::size_t>(code)];
      shape = font.height == size.height ? *glyph : Fit(*glyph, font, size.height, first.caps);
      ++size.taken_from[font.name];
      if (&font != &first) size.fallbacks.push_back(std::to_string(code) + " U+" + Hex(cp, 4) + " from " + font.name);
      found = true;
      break;
    }
    if (!found) Fail(std::string(size.option) + ": no font has U+" + Hex(cp, 4) + " (code " + std::to_string(code) + ")");
  }
}

void WriteTable(std::ostream& out, const Size& size) {
  out << "// " << size.height << " rows a glyph. Fonts used:";
  for (const auto& [name, n] : size.taken_from) out << " " << name << " (" << n << ")";
  out << ".\n";
  for (const std::string& note : size.fallbacks) out << "//   " << note << "\n";
  out << "constexpr std::uint8_t " << size.array << "[256][" << size.height << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    out << "    {";
    const Rows& shape = size.shapes[static_cast<std::size_t>(code)];
    for (std::size_t r = 0; r < shape.size(); ++r) out << (r ? ", " : "") << "0x" << Hex(shape[r], 2);
    out << "},  // " << code << " U+" << Hex(marquee::cp437::ToUnicode(static_cast<std::uint8_t>(code)), 4)
        << "\n";
  }
  out << "};\n\n";
}

void WriteSource(const std::string& path, const std::vector<Size>& sizes) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) Fail("cannot write " + temp);
    out << "// Made by glyphgen at build time; do not edit.\n"
           "#include \"machine/glyphs.h\"\n\n"
           "namespace marquee::glyphs {\n"
           "namespace {\n\n";
    for (const Size& size : sizes) WriteTable(out, size);
    out << "}  // namespace\n\n";
    for (const Size& size : sizes) {
      out << "std::span<const std::uint8_t, " << size.height << "> " << size.function << "(std::uint8_t code) {\n"
          << "  return std::span<const std::uint8_t, " << size.height << ">(" << size.array << "[code], "
          << size.height << ");\n}\n";
    }
    out << "\n}  // namespace marquee::glyphs\n";
    out.flush();
    if (!out) Fail("cannot write " + temp);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot rename " + temp + " to " + path);
}

// A picture of all glyphs for checking by eye: one band per size, 16 x 16 glyphs each,
// 2 pixels apart, white on black.
void WritePreview(const std::string& path, const std::vector<Size>& sizes) {
  constexpr int kGap = 2;
  const int width = 16 * (8 + kGap) + kGap;
  int height = kGap;
  for (const Size& size : sizes) height += 16 * (size.height + kGap) + 2 * kGap;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height), 0);
  int band = kGap;
  for (const Size& size : sizes) {
    for (int code = 0; code < 256; ++code) {
      const int x0 = kGap + (code % 16) * (8 + kGap);
      const int y0 = band + (code / 16) * (size.height + kGap);
      for (int r = 0; r < size.height; ++r) {
        for (int i = 0; i < 8; ++i) {
          const bool on = size.shapes[static_cast<std::size_t>(code)][static_cast<std::size_t>(r)] & (0x80 >> i);
          pixels[static_cast<std::size_t>((y0 + r) * width + x0 + i)] = on ? 255 : 40;
        }
      }
    }
    band += 16 * (size.height + kGap) + 2 * kGap;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P5\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  if (!out) Fail("cannot write " + path);
}

// "0370-03FF": a range of code points, in hex.
Skip ParseSkip(const std::string& text) {
  const auto dash = text.find('-');
  auto parse = [&](std::string_view digits) {
    if (digits.empty() || digits.size() > 6) Fail("bad --skip range " + text);
    char32_t v = 0;
    for (const char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) Fail("bad --skip range " + text);
      v = (v << 4) | static_cast<char32_t>(d);
    }
    return v;
  };
  if (dash == std::string::npos) Fail("bad --skip range " + text);
  const Skip skip{parse(std::string_view(text).substr(0, dash)), parse(std::string_view(text).substr(dash + 1))};
  if (skip.first > skip.last) Fail("bad --skip range " + text);
  return skip;
}

int Run(int argc, char** argv) {
  std::vector<Size> sizes;
  sizes.push_back({"--text16", "kText8x16", "Text8x16", 16, {}, {}, {}, {}});
  sizes.push_back({"--cell14", "kCell8x14", "Cell8x14", 14, {}, {}, {}, {}});
  sizes.push_back({"--cell8", "kCell8x8", "Cell8x8", 8, {}, {}, {}, {}});
  std::string out_path;
  std::string preview_path;
  Font* last_font = nullptr;  // the font that a following --skip applies to
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) Fail("missing value after " + std::string(option));
    const std::string value = argv[++i];
    if (option == "--skip") {
      if (last_font == nullptr) Fail("--skip before any font");
      last_font->skips.push_back(ParseSkip(value));
    } else if (option == "--out") {
      out_path = value;
    } else if (option == "--preview") {
      preview_path = value;
    } else {
      const auto size = std::find_if(sizes.begin(), sizes.end(), [&](const Size& s) { return option == s.option; });
      if (size == sizes.end()) Fail("unknown option " + std::string(option));
      last_font = &size->fonts.emplace_back(LoadFont(value));
    }
  }
  if (out_path.empty()) Fail("no --out given");
  for (Size& size : sizes) {
    Build(size);
    std::cout << "glyphgen: " << size.function << ":";
    for (const auto& [name, n] : size.taken_from) std::cout << " " << n << " from " << name;
    std::cout << "\n";
  }
  WriteSource(out_path, sizes);
  if (!preview_path.empty()) WritePreview(preview_path, sizes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "glyphgen: " << e.what() << "\n";
    return 1;
  }
}
