// The pictures a presenter shows, rendered only when the screen has changed.
//
// The machine's activity count moves with every store into video memory, but also with
// every wait, so it only says that the screen may have changed. A copy of the visible
// video memory, with the mode, cursor and palette (which change without a store),
// then says whether it has. Text mode keeps a picture for each blink phase, so that a
// blinking cursor on a still screen costs no rendering at all. Each frame tells which
// rows differ from the frame before, so that only those need to go to the presenter.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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

  // False when the frame for blink phase `blink` is surely the one last taken.
  bool MayHaveChanged(const Machine& machine, bool blink) const;
  Frame Take(const Machine& machine, bool blink);
  // The window lost what it showed: the next frame counts as wholly changed.
  void Forget() { taken_ = false; }

 private:
  struct Registers {
    std::uint8_t mode = 0;
    int cursor_row = 0;
    int cursor_col = 0;
    std::uint8_t cursor_start = 0;
    std::uint8_t cursor_end = 0;
    std::array<int, 16> palette{};
    friend bool operator==(const Registers&, const Registers&) = default;
  };
  static Registers RegistersOf(const Machine& machine);
  static bool PhaseOf(const Machine& machine, bool blink) { return !machine.video.IsText() || blink; }
  // Copies the memory the current mode shows into `out`.
  static void CopyVisibleMemory(const Machine& machine, std::vector<std::uint8_t>& out);
  // Brings the screen state up to date; true when it changed since the last call.
  bool Refresh(const Machine& machine);

  // The screen the pictures show.
  std::uint64_t activity_ = 0;
  bool known_ = false;
  Registers registers_{};
  std::vector<std::uint8_t> memory_;
  std::vector<std::uint8_t> scratch_;

  std::array<Picture, 2> pictures_;  // by blink phase
  std::array<bool, 2> rendered_{};

  Picture shown_;  // a copy of the frame last taken
  bool taken_ = false;
  bool taken_phase_ = true;
  bool taken_current_ = false;  // shown_ is pictures_[taken_phase_] as it is now
};

}  // namespace marquee
