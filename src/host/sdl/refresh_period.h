// How often the display a window is on shows a new picture.
#pragma once

#include <SDL.h>

#include "machine/types.h"

namespace marquee {

// The refresh period of the display `window` is on (60 Hz when it is not known).
Nanos RefreshPeriod(SDL_Window* window);

}  // namespace marquee
