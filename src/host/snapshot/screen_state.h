// Whether the visible screen has changed, told cheaply: the machine's activity count
// moves with every store into video memory but also with every wait, so it only says
// that the screen may have changed; a copy of the visible video memory, with the mode,
// cursor and palette (which change without a store), then says whether it has.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace marquee {

class ScreenState {
 public:
  // False when the screen is surely as it was at the last Refresh.
  bool MayHaveChanged(const Machine& machine) const;
  // Brings the copy up to date; true when the screen differs from the copy before
  // (always the first time).
  bool Refresh(const Machine& machine);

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
  // Copies the memory the current mode shows into `out`.
  static void CopyVisibleMemory(const Machine& machine, std::vector<std::uint8_t>& out);

  bool known_ = false;
  std::uint64_t activity_ = 0;
  Registers registers_{};
  std::vector<std::uint8_t> memory_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace marquee
