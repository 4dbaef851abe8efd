// The display's text area drawn from meaning: the script lines the display publishes
// (machine/script_view.h) drawn over a composed frame with the scalable face
// (host/text/crisp_face.h) at the frame's own resolution, where the frame composer put
// the area (host/present/frame_composer.h), so that the lines stand and move exactly as
// the picture's do, only sharper.
//
// A line is drawn where the rows of video memory that show it stand: from the first of
// them to the last (a line still coming in at the area's edge shows as much of it as
// memory holds), with its top where its glyph rows say, in the display's layout (22
// cells of 14 source pixels from x = 5, the whole row turned when the display is
// mirrored), in the text colour on the background the display uses. Rows of the area
// that hold no line keep the picture's pixels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/present/frame_composer.h"
#include "host/snapshot/screen_snapshot.h"
#include "host/text/crisp_face.h"
#include "machine/screen_picture.h"
#include "machine/script_view.h"

namespace marquee {

class TextComposer {
 public:
  explicit TextComposer(std::unique_ptr<CrispFace> face);

  // Finds the lines of `snapshot` (and those `before` still held, for the rows the last
  // step pushed out of the area), before the frame is composed.
  void Prepare(const ScreenSnapshot& snapshot, const ScreenSnapshot& before);
  // Whether Draw fills the rows that show content row `content` whole.
  bool Covers(std::int64_t content) const { return ShownAt(content) != nullptr; }
  // Draws the lines found over `frame`, which `composer` has just composed from the
  // same snapshots.
  void Draw(const ScreenSnapshot& snapshot, const FrameComposer& composer, Picture& frame);

  // The face's glyph cache and the composer's own glyphs of the size in use, in bytes.
  std::size_t glyph_bytes() const;

 private:
  // One line as the rows that show it say: its content rows and its glyph rows' origin.
  struct Shown {
    int number = 0;
    std::int64_t first = 0;  // the first and last content rows showing it
    std::int64_t last = 0;
    std::int64_t origin = 0;  // the content row of its glyph row 0
    ScriptView::LineBytes text{};
    // How many of its rows put glyph row 0 at origin - 1, origin and origin + 1 while
    // they are gathered (the origin then is the first row's).
    std::array<int, 3> votes{};
  };
  // A glyph as it goes into frames of the size, colours and turn in use: its pixels in
  // their colours (turned when the display is), and the inked columns of each row, so
  // that drawing a row of it is a copy of that span.
  struct Coloured {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::array<std::int16_t, 2>> spans;  // [first, end) a row; first == end: none
  };
  static constexpr int kMostShown = 2 * ScriptView::kSlots;

  void Gather(const ScriptView& view, std::int64_t position, std::int64_t skip_first,
              std::int64_t skip_end);
  // Each line's origin from its rows' votes.
  void Settle();
  const Shown* ShownAt(std::int64_t content) const;
  // The glyph of `code` for the size, colours and turn in use, made from the face's
  // once each.
  const Coloured& GlyphFor(std::uint8_t code);
  // The size, colours and turn in use; glyphs made for others are dropped.
  void Fit(double across, double down, std::uint32_t text, std::uint32_t back, bool mirrored,
           int width);

  std::unique_ptr<CrispFace> face_;
  std::array<Shown, kMostShown> shown_{};
  int shown_count_ = 0;

  double across_ = 0;
  double down_ = 0;
  std::uint32_t text_ = 0;
  std::uint32_t back_ = 0;
  bool mirrored_ = false;
  int cell_width_ = 0;  // frame columns of a cell
  bool fitted_ = false;
  std::array<Coloured, 256> glyphs_{};
  std::array<bool, 256> have_{};
  std::array<std::uint32_t, 256> blend_{};  // coverage to colour
  std::vector<int> cell_left_;              // each cell's first frame column
  std::vector<std::uint32_t> back_row_;     // a frame row of background
};

}  // namespace marquee
