// The window's X error handling on a real X server: a message to a window that is gone
// (as SDL's wake-up from another thread can be, when the window has just closed) passes
// without a word, where Xlib's default handler would end the process with status 1;
// every other error still reaches the handler that was there before.
//
//   x11_errors        (on the display $DISPLAY names; exit status 0 when all holds)
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "host/clock/real_time.h"
#include "host/sdl/display_watch.h"

namespace {

int earlier_calls = 0;
unsigned char earlier_request = 0;

extern "C" int Earlier(Display*, XErrorEvent* error) {
  ++earlier_calls;
  earlier_request = error->request_code;
  return 0;
}

int Fail(const char* why) {
  std::fprintf(stderr, "x11_errors: %s\n", why);
  return 1;
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(SDL_GetError());
  SDL_Window* window = SDL_CreateWindow("x11_errors", 0, 0, 64, 48, 0);
  if (!window) return Fail(SDL_GetError());
  XSetErrorHandler(Earlier);
  int status = 0;
  {
    const marquee::Timeline timeline(0);
    const marquee::DisplayWatch watch(window, timeline);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return Fail("cannot open the display");
    // A window id of this connection that was never made: BadWindow for each.
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = gone;
    message.xclient.format = 32;
    XSendEvent(display, gone, False, NoEventMask, &message);
    XSync(display, False);
    if (earlier_calls != 0) status = Fail("a message to a window that is gone was taken for a fault");
    XMapWindow(display, gone);
    XSync(display, False);
    if (earlier_calls != 1 || earlier_request != 8 /* X_MapWindow */) {
      status = Fail("another error did not reach the handler that was there before");
    }
    XCloseDisplay(display);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  if (status == 0) std::puts("passed");
  return status;
}
