// The display font 22col.fnt and the drawing of one pixel row of a script line in it.
//
// The file is a 7-byte memory-image header (0xFD, segment word, offset word, length
// word) followed by 16-bit little-endian patterns: all 95 glyphs' row 0, then all
// glyphs' row 1, and so on to row 32. Glyph g is character code g + 32. Bit 15 of a
// pattern is the leftmost of its 14 pixels; bits 1 and 0 are never drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "display/video_rows.h"
#include "machine/machine.h"
#include "script/text_buffer.h"
#include "session.h"

namespace marquee {

constexpr int kFontGlyphCount = 95;
constexpr int kFontGlyphRows = 33;
constexpr std::size_t kFontWords = kFontGlyphCount * kFontGlyphRows;  // 3135
constexpr std::size_t kFontDataBytes = 2 * kFontWords;                // 6270
// The extension: glyphs for codes 127..255 (the letters, signs and lines of code page
// 437), stored after the standard table in the same row-major layout (word
// r * 129 + code - 127). Its length field covers both tables; a reader of the standard
// table alone cuts it to 6270 and has the standard font.
constexpr int kFontExtendedGlyphCount = 129;
constexpr std::size_t kFontExtendedWords = kFontExtendedGlyphCount * kFontGlyphRows;       // 4257
constexpr std::size_t kFontExtendedLength = kFontDataBytes + 2 * kFontExtendedWords;        // 14784
constexpr std::size_t kFontHeaderBytes = 7;
constexpr std::uint8_t kFontMarker = 0xFD;
constexpr const char* kFontFileName = "22col.fnt";

// Screen geometry of a drawn line: character position j (1..22) starts at
// x = kLineLeft + kGlyphWidth * (j - 1).
constexpr int kLineLeft = 5;
constexpr int kGlyphWidth = 14;

// The font table and the glyphs of the line being drawn, created anew (all zero) at
// every start of the display.
struct FontTables {
  std::array<std::uint16_t, kFontWords> FontGlyphs{};
  // Glyphs 95..223 (codes 127..255), word r * 129 + g - 95; all zero unless the file
  // has the whole extension.
  std::array<std::uint16_t, kFontExtendedWords> ExtendedGlyphs{};
  // LineGlyphs[j] for character positions j = 1..22 (index 0 unused). A control code
  // (below 32) gives a negative index, which draws nothing; codes 127..255 give 95..223,
  // the extension's glyphs.
  std::array<int, LineText::kLength + 1> LineGlyphs{};

  // The pattern of glyph g, row r; 0 for any g or r outside the table.
  std::uint16_t Pattern(int glyph, int row) const;
};

enum class FontStatus {
  Loaded,
  NotFound,     // no readable file in any of the places looked in
  ShortHeader,  // fewer than 7 bytes
  BadMarker,    // first byte not 0xFD
  ShortData,    // fewer data bytes than the length field names (cut to the table)
};

// Fills `font` from the bytes of a font file. The table is zeroed first; a length
// field larger than the table is cut to the table, and bytes after the data are not
// looked at. On any status but Loaded the table holds what was read before the failure.
FontStatus ParseFont(std::span<const std::uint8_t> file, FontTables& font);

// Reads one file (at most the header and a full table of it).
FontStatus LoadFontFile(const std::filesystem::path& path, FontTables& font);

// StartDir + "22col.fnt" first; when no such file is there, 22col.fnt in each of the
// session's fallback directories in order. A font that is there but unreadable is a
// failure: the fallbacks stand in for a missing file only.
FontStatus LoadFont(Machine& machine, const Session& session, FontTables& font);

// A digest (64-bit FNV-1a) of every pattern the font draws (codes 32..255, rows 0..32,
// the drawn bits alone), by which a front-end tells one font from another.
std::uint64_t FontDigest(const FontTables& font);

// LineGlyphs[j] := code of character j - 32, for j = 1..22.
void PrepareLineGlyphs(const LineText& line, FontTables& font);

// The pixels that glyph row r of the prepared line sets, as a row mask: 22 runs of 14
// pixels from x = 5. Rows outside 0..32 give an empty mask.
PixelRowMask GlyphRowMask(const FontTables& font, int glyph_row);

// Draws glyph row r (0..32) of the prepared line at screen row y in the text attribute
// of `screen`; clear bits leave their pixels untouched.
void DrawGlyphRow(Memory& memory, DisplayScreen screen, const FontTables& font, int glyph_row,
                  int y);

}  // namespace marquee
