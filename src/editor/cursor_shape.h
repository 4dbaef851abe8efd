// The editor's text cursor by adapter class and typing mode: a thin line for insert,
// a block for typeover.
#pragma once

#include <cstdint>

#include "session.h"

namespace marquee {

constexpr CursorShape CursorShapeFor(std::int16_t video_class, std::int16_t typeover_mode) {
  if (video_class == kVideoClassVga) return typeover_mode ? CursorShape{0, 16} : CursorShape{13, 14};
  if (video_class == kVideoClassEga) return typeover_mode ? CursorShape{1, 8} : CursorShape{7, 8};
  return typeover_mode ? CursorShape{0, 7} : CursorShape{7, 7};
}

}  // namespace marquee
