// The shape every output shows the machine's picture in: 4:3, as the monitors of its day
// showed each of its modes (320 x 200, 640 x 200, 640 x 350 and 640 x 400 alike) across
// the whole tube, whatever the mode's own pixels. The one place the shape is written.
#pragma once

namespace marquee::picture_shape {

constexpr int kAcross = 4;
constexpr int kDown = 3;

// The width of a picture `height` lines high.
constexpr int WidthFor(int height) {
  return static_cast<int>(static_cast<long long>(height) * kAcross / kDown);
}
// The height of a picture `width` columns wide.
constexpr int HeightFor(int width) {
  return static_cast<int>(static_cast<long long>(width) * kDown / kAcross);
}
// Whether an area of `width` x `height` is wider than the shape (in integers, so that an
// area of exactly the shape is neither wider nor taller).
constexpr bool Wider(int width, int height) {
  return static_cast<long long>(width) * kDown > static_cast<long long>(height) * kAcross;
}

static_assert(WidthFor(960) == 1280 && HeightFor(1440) == 1080 && !Wider(1280, 960));

}  // namespace marquee::picture_shape
