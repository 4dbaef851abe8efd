// Scaling a picture by nearest neighbour, every output pixel the source pixel under its
// centre: to another size (how a composed frame and a virtual display scale the
// picture), or by a whole factor (how a frame is widened for what is drawn over it).
#pragma once

#include <cstdint>

#include "host/present/row_set.h"
#include "machine/screen_picture.h"

namespace marquee {

// The source row under the middle of row `y` of a frame `height` rows high, for a picture
// `source_height` rows high.
inline int SourceRowOf(int y, int height, int source_height) {
  const double rows_per_line = static_cast<double>(source_height) / height;
  const int row = static_cast<int>((y + 0.5) * rows_per_line);
  return row < source_height - 1 ? row : source_height - 1;
}

// The source column under the centre of column `x` of a frame `width` columns wide.
inline int SourceColumnOf(int x, int width, int source_width) {
  return static_cast<int>((static_cast<std::int64_t>(2 * x + 1) * source_width) /
                          (2 * static_cast<std::int64_t>(width)));
}

// True when `picture` has pixels for its whole size.
inline bool Usable(const Picture& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.pixels.size() >=
             static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

// Source rows `rows` of `in` scaled into `out`, a picture of `width` x `height` (all of it
// when `out` has another size, which it is then given). Returns the rows of `out` written.
RowSet ScaleRows(const Picture& in, RowSpan rows, int width, int height, Picture& out);

// The least whole factor that makes a picture `width` wide at least `least` wide.
inline int WholeFactorFor(int width, int least) {
  if (width <= 0 || least <= width) return 1;
  return (least + width - 1) / width;
}

// Source rows `rows` of `in`, each pixel `factor` x `factor` pixels, into `out` (all of it
// when `out` has another size than `in` times `factor`). Returns the rows of `out` written.
RowSpan WidenRows(const Picture& in, int factor, RowSpan rows, Picture& out);

}  // namespace marquee
