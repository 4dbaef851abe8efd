// The visible screen of the machine as a picture: what the monitor would show, in
// 0xRRGGBB pixels. Text mode is drawn at 640 x 400 with the 8 x 16 shapes, blinking
// attributes and the cursor in its shape; the graphics modes at their own resolution
// with the palette as currently set.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace marquee {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // row by row, 0xRRGGBB
};

struct RenderOptions {
  // Blinking characters and the cursor are shown in their "on" phase when true.
  bool blink_on = true;
  bool show_cursor = true;
};

// Renders into `picture`, resizing it to the mode's size.
void RenderScreen(const Machine& machine, const RenderOptions& options, Picture& picture);

// The blink phase at machine or real time `t`: on for about a quarter second, off for
// another (about twice a second).
bool BlinkPhaseOn(Nanos t);

}  // namespace marquee
