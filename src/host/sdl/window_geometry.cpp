#include "host/sdl/window_geometry.h"

#include <algorithm>

#include "host/present/picture_shape.h"

namespace marquee {

Box FitPicture(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  int w = width;
  int h = height;
  if (picture_shape::Wider(width, height)) {
    w = picture_shape::WidthFor(height);
  } else {
    h = picture_shape::HeightFor(width);
  }
  return {(width - w) / 2, (height - h) / 2, w, h};
}

Box WindowSize(int scale, int usable_width, int usable_height) {
  scale = std::clamp(scale, 0, kMaxScale);
  if (scale > 0) return {0, 0, kScaleUnitWidth * scale, kScaleUnitHeight * scale};
  // Leave room for the window's frame and the desktop's panels.
  const int room_w = usable_width * 19 / 20;
  const int room_h = usable_height * 19 / 20;
  int fit = 0;
  while (fit < kMaxScale && kScaleUnitWidth * (fit + 1) <= room_w &&
         kScaleUnitHeight * (fit + 1) <= room_h) {
    ++fit;
  }
  if (fit > 0) return {0, 0, kScaleUnitWidth * fit, kScaleUnitHeight * fit};
  const Box box = FitPicture(std::max(room_w, 4), std::max(room_h, 3));
  return {0, 0, box.w, box.h};
}

}  // namespace marquee
