// A picture drawn into a box of a larger 32-bit pixel buffer (the window's surface) by
// nearest neighbour, every output pixel the source pixel under its centre, as the
// window's renderers scale. Only the source rows asked for are drawn. Each output row
// that repeats the row above it (the same source row, or a source row equal to the one
// before it) is a copy of it, so a frame costs one widening per distinct row and a
// memcpy for every other line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/present/row_set.h"
#include "host/sdl/window_geometry.h"
#include "machine/screen_picture.h"

namespace marquee {

// Pixels of 0x00RRGGBB, `pitch` pixels from one row to the next.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t pitch = 0;
};

class PictureScaler {
 public:
  // Draws source rows [first_row, end_row) of `picture` scaled into `box` of `target`;
  // the part of the box outside the target is left out. Returns the box's output rows
  // it wrote, in target rows (empty when none).
  RowSpan Draw(const Picture& picture, int first_row, int end_row, const Box& box,
               const PixelTarget& target);

  // The source row (or column) under the centre of output row `y` of `out` rows.
  static int SourceOf(int y, int out, int source) {
    return static_cast<int>((static_cast<std::int64_t>(2 * y + 1) * source) /
                            (2 * static_cast<std::int64_t>(out)));
  }

 private:
  void Map(int source_w, int source_h, const Box& box);

  // Source column of each box column, source row of each box row, for this size.
  std::vector<int> columns_;
  std::vector<int> rows_;
  int mapped_w_ = -1;
  int mapped_h_ = -1;
  Box mapped_box_;
};

// Fills the target outside `box` with black (the bars of a letterboxed picture).
void ClearOutside(const Box& box, const PixelTarget& target);

}  // namespace marquee
