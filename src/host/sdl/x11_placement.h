// Where the X server has a window, as opposed to where SDL believes it is. SDL takes a
// fullscreen request as granted and reports the display's size at once, but on X11 it
// is only a request to the window manager: where none runs (a bare X server, as kiosk
// rigs run) the window keeps its old size and place. The window checks what it got here.
#pragma once

#include <optional>

#include "host/sdl/window_geometry.h"

struct SDL_Window;

namespace marquee {

// The window's inside on the X screen, in root coordinates, from the server itself;
// nothing when SDL does not drive the window through X11 (SDL's word is all there is).
std::optional<Box> X11WindowBox(SDL_Window* window);

// Whether a window manager that speaks the desktop's conventions (EWMH, which carries
// fullscreen requests) says it runs on the window's X screen; nothing when SDL does not
// drive the window through X11.
std::optional<bool> X11WindowManagerRuns(SDL_Window* window);

}  // namespace marquee
