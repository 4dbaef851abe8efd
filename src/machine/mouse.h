// The mouse driver's view of a two-button mouse: held state of each button and, per
// button, a counter of presses since that counter was last read.
#pragma once

#include <array>
#include <cstdint>

namespace marquee {

enum class MouseButton { Left = 0, Right = 1 };

class Mouse {
 public:
  explicit Mouse(bool present) : present_(present) {}

  bool present() const { return present_; }
  // Buttons the reset call reports: 2 with a mouse, 0 without.
  std::uint16_t ButtonCount() const { return present_ ? 2 : 0; }

  // Host side: a button went down or up. A down that was up counts one press.
  void SetButton(MouseButton button, bool down);

  // Driver side. Bit 0 left held, bit 1 right held.
  std::uint16_t ButtonStatus() const;
  // Returns the presses since the last read of this button's counter and resets it.
  std::uint16_t ReadPressCount(MouseButton button);
  bool Held(MouseButton button) const { return held_[Index(button)]; }

 private:
  static std::size_t Index(MouseButton b) { return static_cast<std::size_t>(b); }

  bool present_;
  std::array<bool, 2> held_{};
  std::array<std::uint16_t, 2> presses_{};
};

}  // namespace marquee
