// One scalable face read by FreeType and drawn in the display font's cell
// (host/text/cell_layout.h): measured once a character as mkfont measured it, rendered
// at any output size, antialiased and unhinted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/text/crisp_face.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_GlyphSlotRec_;

namespace marquee {

class ScalableFace {
 public:
  // How a character is narrowed across and shortened down before it is emboldened, in
  // the face's own square sub-pixels.
  struct Layout {
    double across = 1;
    double down = 1;
    // Where the cell starts on the measuring canvas, in sub-pixels right of the canvas's
    // edge (the outline's origin stands a quarter of the canvas across): the ink centred
    // in the cell within half a pixel, as mkfont centred it.
    int shift = 0;
  };

  // The face in the file at `path`, on `library` (which outlives it); nullptr and a
  // reason in *error for a file that is missing, unreadable, no font, not scalable or
  // without a usable 'H'. The file is read whole, so that nothing changes under the face.
  static std::unique_ptr<ScalableFace> Open(FT_LibraryRec_* library, const std::string& path,
                                            std::string* error);
  ~ScalableFace();
  ScalableFace(const ScalableFace&) = delete;
  ScalableFace& operator=(const ScalableFace&) = delete;

  bool Has(char32_t cp) const;

  // The layout of `cp`, by mkfont's steps; `fit` lets it be made shorter to stay within
  // the rows a line shows. Nullopt when the face draws nothing for it.
  std::optional<Layout> Measure(char32_t cp, bool fit);

  // `cp` for a cell of `across` x `down` output pixels a source pixel, its ink centred
  // across, clipped to the cell; blank when the face cannot draw it.
  CrispGlyph Render(char32_t cp, const Layout& layout, double across, double down);

 private:
  ScalableFace() = default;
  // The outline of `cp` at the measuring size, narrowed and shortened by `layout`,
  // emboldened; nullptr when it cannot be loaded.
  FT_GlyphSlotRec_* LoadOutline(char32_t cp, const Layout& layout);
  std::optional<double> VerticalFit(char32_t cp);
  // The coverage at the measuring size where the outline's box lies on mkfont's canvas
  // (twice the cell's width); nullopt when the outline is empty or off the canvas.
  struct Samples {
    int left = 0;  // on the canvas, from its top-left corner
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;
  };
  std::optional<Samples> MeasuringCoverage(char32_t cp, const Layout& layout);
  // The cell's start on the canvas that leaves the fewest half-covered pixels, given
  // the ink's first and last column.
  static int CrispestShift(const Samples& coverage, int left, int right);

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  std::vector<std::uint8_t> file_;  // the face's bytes, which FreeType reads in place
};

}  // namespace marquee
