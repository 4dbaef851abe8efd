#include "host/sdl/display_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <xcb/xcb.h>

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
