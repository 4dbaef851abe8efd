#include "host/sdl/mouse_translation.h"

#include <SDL_mouse.h>

namespace marquee {

std::optional<InputEvent> TranslateMouseButton(std::uint8_t sdl_button, bool down) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return MouseButtonChange{MouseButton::Left, down};
    case SDL_BUTTON_RIGHT: return MouseButtonChange{MouseButton::Right, down};
    default: return std::nullopt;
  }
}

std::optional<OperatorAction> TranslateWheel(std::int32_t y, bool flipped) {
  if (y == 0) return std::nullopt;
  const int away = flipped ? -1 : 1;
  return MoveMarker{(y > 0 ? -1 : 1) * away};
}

}  // namespace marquee
