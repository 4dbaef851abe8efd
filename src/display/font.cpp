#include "display/font.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace marquee {

std::uint16_t FontTables::Pattern(int glyph, int row) const {
  if (glyph < 0 || row < 0 || row >= kFontGlyphRows) return 0;
  if (glyph < kFontGlyphCount) return FontGlyphs[static_cast<std::size_t>(row * kFontGlyphCount + glyph)];
  const int extended = glyph - kFontGlyphCount;
  if (extended >= kFontExtendedGlyphCount) return 0;
  return ExtendedGlyphs[static_cast<std::size_t>(row * kFontExtendedGlyphCount + extended)];
}

std::uint64_t FontDigest(const FontTables& font) {
  std::uint64_t digest = 0xCBF29CE484222325ull;
  const auto add = [&](std::uint8_t byte) {
    digest ^= byte;
    digest *= 0x100000001B3ull;
  };
  for (int glyph = 0; glyph < kFontGlyphCount + kFontExtendedGlyphCount; ++glyph) {
    for (int row = 0; row < kFontGlyphRows; ++row) {
      const std::uint16_t pattern = font.Pattern(glyph, row) & 0xFFFCu;
      add(static_cast<std::uint8_t>(pattern & 0xFF));
      add(static_cast<std::uint8_t>(pattern >> 8));
    }
  }
  return digest;
}

namespace {

// Little-endian 16-bit words from `bytes` into `words`, an odd last byte as a low byte.
void LoadWords(std::span<const std::uint8_t> bytes, std::span<std::uint16_t> words) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto& word = words[i / 2];
    word = (i % 2 == 0) ? static_cast<std::uint16_t>((word & 0xFF00) | bytes[i])
                        : static_cast<std::uint16_t>((word & 0x00FF) | (bytes[i] << 8));
  }
}

}  // namespace

FontStatus ParseFont(std::span<const std::uint8_t> file, FontTables& font) {
  font = FontTables{};
  if (file.size() < kFontHeaderBytes) return FontStatus::ShortHeader;
  if (file[0] != kFontMarker) return FontStatus::BadMarker;
  const std::size_t length = static_cast<std::size_t>(file[5]) | (std::size_t{file[6]} << 8);
  // A length beyond the table would load past its end: the table is all there is.
  const std::size_t wanted = std::min(length, kFontDataBytes);
  const std::size_t present = std::min(wanted, file.size() - kFontHeaderBytes);
  LoadWords(file.subspan(kFontHeaderBytes, present), font.FontGlyphs);
  if (present < wanted) return FontStatus::ShortData;
  // The extension counts only when the length field names it and the file holds all of
  // it; otherwise codes above 126 draw nothing, as with the standard table alone.
  if (length >= kFontExtendedLength && file.size() - kFontHeaderBytes >= kFontExtendedLength) {
    LoadWords(file.subspan(kFontHeaderBytes + kFontDataBytes, kFontExtendedLength - kFontDataBytes),
              font.ExtendedGlyphs);
  }
  return FontStatus::Loaded;
}

FontStatus LoadFontFile(const std::filesystem::path& path, FontTables& font) {
  font = FontTables{};
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return FontStatus::NotFound;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FontStatus::NotFound;
  std::vector<std::uint8_t> bytes(kFontHeaderBytes + kFontExtendedLength);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return ParseFont(bytes, font);
}

FontStatus LoadFont(Machine& machine, const Session& session, FontTables& font) {
  const auto first = machine.dos.HostPath(session.startup.StartDir + kFontFileName);
  FontStatus status = LoadFontFile(first, font);
  for (const auto& dir : session.FontFallbackDirs) {
    if (status != FontStatus::NotFound) break;
    status = LoadFontFile(dir / kFontFileName, font);
  }
  return status;
}

void PrepareLineGlyphs(const LineText& line, FontTables& font) {
  for (int j = 1; j <= static_cast<int>(LineText::kLength); ++j) {
    font.LineGlyphs[static_cast<std::size_t>(j)] = static_cast<unsigned char>(line.At(j)) - 32;
  }
}

PixelRowMask GlyphRowMask(const FontTables& font, int glyph_row) {
  PixelRowMask mask{};
  for (int j = 1; j <= static_cast<int>(LineText::kLength); ++j) {
    // Bits 1 and 0 lie outside the 14-pixel run.
    const std::uint32_t pattern =
        font.Pattern(font.LineGlyphs[static_cast<std::size_t>(j)], glyph_row) & 0xFFFCu;
    if (pattern == 0) continue;
    const int x = kLineLeft + kGlyphWidth * (j - 1);
    const auto byte = static_cast<std::size_t>(x / 8);
    // The 16 pattern bits placed in a 24-bit window starting at the run's byte.
    const std::uint32_t window = (pattern << 8) >> (x % 8);
    mask[byte] = static_cast<std::uint8_t>(mask[byte] | (window >> 16));
    mask[byte + 1] = static_cast<std::uint8_t>(mask[byte + 1] | ((window >> 8) & 0xFF));
    mask[byte + 2] = static_cast<std::uint8_t>(mask[byte + 2] | (window & 0xFF));
  }
  return mask;
}

void DrawGlyphRow(Memory& memory, DisplayScreen screen, const FontTables& font, int glyph_row,
                  int y) {
  PaintRow(memory, screen, y, GlyphRowMask(font, glyph_row));
}

}  // namespace marquee
