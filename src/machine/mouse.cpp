#include "machine/mouse.h"

namespace marquee {

void Mouse::SetButton(MouseButton button, bool down) {
  if (!present_) return;
  const auto i = Index(button);
  if (down && !held_[i] && presses_[i] < 0xFFFF) ++presses_[i];
  held_[i] = down;
}

std::uint16_t Mouse::ButtonStatus() const {
  if (!present_) return 0;
  return static_cast<std::uint16_t>((held_[0] ? 1 : 0) | (held_[1] ? 2 : 0));
}

std::uint16_t Mouse::ReadPressCount(MouseButton button) {
  const auto i = Index(button);
  const std::uint16_t count = presses_[i];
  presses_[i] = 0;
  return count;
}

}  // namespace marquee
