#include "machine/game_port.h"

namespace marquee {

void GamePort::Plug(bool connected) {
  *this = GamePort{};
  connected_ = connected;
}

void GamePort::SetAxis(std::int16_t value) {
  if (!connected_ || value == axis_) return;
  axis_ = value;
  axis_moved_ = true;
}

void GamePort::SetButton(int button, bool down) {
  if (!connected_ || !Valid(button)) return;
  const auto i = static_cast<std::size_t>(button - 1);
  if (down && !held_[i] && presses_[i] < 0xFFFF) ++presses_[i];
  held_[i] = down;
}

std::optional<std::int16_t> GamePort::TakeAxisMove() {
  if (!axis_moved_) return std::nullopt;
  axis_moved_ = false;
  return axis_;
}

int GamePort::ReadPresses(int button) {
  if (!Valid(button)) return 0;
  const auto i = static_cast<std::size_t>(button - 1);
  const int count = presses_[i];
  presses_[i] = 0;
  return count;
}

bool GamePort::Held(int button) const {
  return Valid(button) && held_[static_cast<std::size_t>(button - 1)];
}

void GamePort::Forget() {
  axis_moved_ = false;
  presses_.fill(0);
}

}  // namespace marquee
