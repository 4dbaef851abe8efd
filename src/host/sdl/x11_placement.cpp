#include "host/sdl/x11_placement.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace marquee {

namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

std::optional<X11Window> X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      !info.info.x11.display) {
    return std::nullopt;
  }
  return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace

std::optional<Box> X11WindowBox(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return std::nullopt;
  // What was asked of the server so far has been carried out once it answers.
  XSync(x11->display, False);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x11->display, x11->window, &attributes)) return std::nullopt;
  int x = 0;
  int y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(x11->display, x11->window, attributes.root, 0, 0, &x, &y, &child)) {
    return std::nullopt;
  }
  return Box{x, y, attributes.width, attributes.height};
}

std::optional<bool> X11WindowManagerRuns(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return std::nullopt;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x11->display, x11->window, &attributes)) return std::nullopt;
  // Such a manager names a window of its own on the root window (and on that window).
  const Atom check = XInternAtom(x11->display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(x11->display, attributes.root, check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &after, &value);
  const bool named = status == Success && type == XA_WINDOW && format == 32 && items == 1;
  if (value) XFree(value);
  return named;
}

}  // namespace marquee
