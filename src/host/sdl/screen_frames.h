// The pictures the window shows, rendered only when the screen may have changed.
//
// The machine's activity count moves with every store into video memory (and every
// wait); the cursor and the palette are compared as well, since they change without
// a store. Text mode has two pictures, one for each blink phase, so that a blinking
// cursor on a still screen costs no rendering at all. Each frame tells which rows
// differ from the frame before, so that only those need to go to the window.
#pragma once

#include <array>
#include <cstdint>

#include "host/render.h"
#include "machine/machine.h"

namespace marquee {

class ScreenFrames {
 public:
  struct Frame {
    const Picture* picture = nullptr;
    // Rows [first_row, end_row) differ from the previous frame; none when equal.
    int first_row = 0;
    int end_row = 0;
    bool Changed() const { return end_row > first_row; }
  };

  // True when the frame for blink phase `blink` may differ from the one last taken.
  bool MayHaveChanged(const Machine& machine, bool blink) const;
  Frame Take(const Machine& machine, bool blink);
  // The window lost what it showed: the next frame counts as wholly changed.
  void Forget() { taken_ = false; }

 private:
  struct Stamp {
    std::uint64_t activity = 0;
    std::uint8_t mode = 0;
    int cursor_row = 0;
    int cursor_col = 0;
    std::uint8_t cursor_start = 0;
    std::uint8_t cursor_end = 0;
    std::array<int, 16> palette{};
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  static Stamp StampOf(const Machine& machine);
  static bool PhaseOf(const Machine& machine, bool blink) { return !machine.video.IsText() || blink; }

  std::array<Picture, 2> pictures_;  // by blink phase
  std::array<bool, 2> rendered_{};
  std::array<Stamp, 2> stamps_{};
  Picture shown_;  // a copy of the frame last taken
  bool taken_ = false;
  Stamp taken_stamp_{};
  bool taken_phase_ = true;
};

}  // namespace marquee
