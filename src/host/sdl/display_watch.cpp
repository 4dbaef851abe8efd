#include "host/sdl/display_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>

#include "host/run/end_signals.h"

namespace marquee {

namespace {

// Xlib calls this first when a connection breaks: the default prints its own message
// and ends the process; the program says why it ends itself.
extern "C" int QuietOnBrokenConnection(Display*) { return 0; }

// Then this one, per connection: returning from it lets Xlib return to its caller with
// the connection marked unusable (later calls on it return at once), so whichever thread
// met the break (the window's, or the program's waking it) goes on to where the end is
// seen.
extern "C" void NoteBrokenConnection(Display*, void*) { RequestEnd(SIGHUP, EndCause::DisplayLost); }

// The protocol error handler in force before ours. Like the handlers above, Xlib's
// error handler can reach nothing but what is outside the objects; set once, on the
// window's thread, before any error can come.
std::atomic<XErrorHandler> earlier_error_handler{nullptr};

// A message sent to a window that is gone by the time the server takes it is no fault:
// SDL wakes its wait for events by a message to one of its windows, sent from whichever
// thread pushed an event, on a connection of its own, so one can meet a window that the
// window's thread has just closed (at the end, or when SDL makes a window anew). Xlib's
// default handler would end the process with status 1 for it. Every other error goes to
// the handler that was there.
extern "C" int PassOverMessagesToWindowsGone(Display* display, XErrorEvent* error) {
  constexpr unsigned char kSendEvent = 25;  // X_SendEvent
  if (error->error_code == BadWindow && error->request_code == kSendEvent) return 0;
  const XErrorHandler earlier = earlier_error_handler.load();
  return earlier ? earlier(display, error) : 0;
}

}  // namespace

DisplayWatch::DisplayWatch(SDL_Window* window, const Timeline& timeline)
    : timeline_(timeline), last_beat_(timeline.Now()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  x11_ = true;
  // Set once SDL has opened its connection, so that these are the handlers in force.
  XSetIOErrorHandler(QuietOnBrokenConnection);
  XSetIOErrorExitHandler(info.info.x11.display, NoteBrokenConnection, nullptr);
  const XErrorHandler earlier = XSetErrorHandler(PassOverMessagesToWindowsGone);
  if (earlier != PassOverMessagesToWindowsGone) earlier_error_handler.store(earlier);
  watcher_ = std::thread([this] { Watch(); });
}

DisplayWatch::~DisplayWatch() {
  if (!x11_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  watcher_.join();
}

bool DisplayWatch::ServerAnswers() {
  // The probe runs on a thread of its own: a server that does not answer holds it in the
  // connection's setup for good, and it is left there (the run then ends).
  struct Probe {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
  };
  auto probe = std::make_shared<Probe>();
  std::thread([probe] {
    // A connection refused at once is an answer too: that server is gone, not hung,
    // and the window's own connection reports the break.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_disconnect(connection);
    std::lock_guard lock(probe->mutex);
    probe->finished = true;
    probe->done.notify_all();
  }).detach();
  std::unique_lock lock(probe->mutex);
  return probe->done.wait_for(lock, std::chrono::nanoseconds(kProbeTimeout),
                              [&] { return probe->finished; });
}

void DisplayWatch::Watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    stop_.wait_for(lock, std::chrono::seconds(1));
    if (stopping_) break;
    if (Quiet() < kQuietBeforeProbe) continue;
    lock.unlock();
    const bool answers = ServerAnswers();
    lock.lock();
    if (!answers) {
      RequestEnd(SIGHUP, EndCause::DisplayHung);
      break;
    }
    // The server answers and the window is only busy: ask again once it has been quiet
    // that long once more.
    last_beat_.store(timeline_.Now(), std::memory_order_relaxed);
  }
}

}  // namespace marquee
