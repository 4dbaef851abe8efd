// The scalable face the display font (assets/22col.fnt) was drawn from, rendered by
// FreeType at an output's own resolution: each glyph in the display's cell of 14 x 33
// source pixels, laid out as the font's glyphs are (capitals 21 rows tall standing on
// row 23, narrowed and emboldened alike, the ink centred across, the accented capitals
// of codes 127..255 made shorter to stay within rows 1..31), antialiased. Codes 127..255
// are code page 437's characters; one the face lacks comes from the fallback face.
//
// Glyphs are rendered once per size and kept in a cache of bounded size. A face is used
// on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace marquee {

// One glyph's coverage, 0..255 a pixel, row by row, upright (never mirrored), placed
// relative to the top-left corner of its cell in output pixels.
struct CrispGlyph {
  int left = 0;  // the coverage's first column and row, from the cell's corner
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width * height
};

struct CrispFacePaths {
  std::string face;
  std::string fallback;  // may be empty
};

// The faces the shipped font was made from, where Debian installs them
// (fonts-noto-mono, fonts-dejavu-core).
CrispFacePaths DefaultCrispFacePaths();

class CrispFace {
 public:
  // Nullptr and a reason in *error when the face cannot be opened or is no scalable face.
  static std::unique_ptr<CrispFace> Open(const CrispFacePaths& paths, std::string* error);
  virtual ~CrispFace() = default;

  // The glyph of CP437 `code` for a cell drawn with `across` x `down` output pixels a
  // source pixel (both 0.25..64). Blank for the codes the font leaves blank (below 33,
  // 255) and for a code no face has. Valid until the next call.
  virtual const CrispGlyph& Glyph(std::uint8_t code, double across, double down) = 0;

  // What the cache holds now, in bytes, and the most it ever holds.
  virtual std::size_t cache_bytes() const = 0;
  static constexpr std::size_t kCacheBytesMost = 16u << 20;
};

}  // namespace marquee
