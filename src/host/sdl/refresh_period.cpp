#include "host/sdl/refresh_period.h"

#include <algorithm>

namespace marquee {

Nanos RefreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
  int rate = 60;
  if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    rate = std::clamp(mode.refresh_rate, 24, 500);
  }
  return kSecond / rate;
}

}  // namespace marquee
