// Where the picture goes in the window: every mode is shown as a 4:3 picture (as on
// the period's monitors), as large as fits, centred, with black bars on the sides that
// do not fit. Pixels are scaled by nearest neighbour, so the picture stays sharp.
#pragma once

namespace marquee {

struct Box {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

// The 4:3 picture size that one unit of --scale stands for.
constexpr int kScaleUnitWidth = 640;
constexpr int kScaleUnitHeight = 480;
constexpr int kMaxScale = 16;

// The largest 4:3 box inside an output of `width` x `height` pixels, centred.
Box FitPicture(int width, int height);

// The window's inner size for --scale `scale` (1 or more: that many units; 0: the
// largest whole number of units that fits the usable desktop area, or the area itself
// when not even one does).
Box WindowSize(int scale, int usable_width, int usable_height);

}  // namespace marquee
