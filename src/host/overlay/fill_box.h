// A box of one colour drawn over a picture, clipped to it: what the overlays' shapes (the
// aids' arrows and strip, the countdown's digits) are made of.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "machine/screen_picture.h"

namespace marquee {

// Columns x0..x1 and rows y0..y1 (ends excluded) in `colour`; what lies outside the
// picture is left out.
inline void FillBox(Picture& picture, int x0, int y0, int x1, int y1, std::uint32_t colour) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, picture.width);
  y1 = std::min(y1, picture.height);
  for (int y = y0; y < y1; ++y) {
    std::fill_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width + x0,
                std::max(x1 - x0, 0), colour);
  }
}

}  // namespace marquee
