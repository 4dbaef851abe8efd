// Watches the window's X display from outside the window's thread, so that a display
// that goes away takes no text with it:
//
// - A broken connection (the X server ended, or the window's client was killed off it)
//   reaches Xlib's I/O error handlers, whose default ends the process on the spot. The
//   watch's handlers note the end instead (as a SIGHUP) and let Xlib return with the
//   connection marked unusable, so that the program's side writes the rescue at its next
//   poll and then ends the process.
// - A server that stops answering (stopped, or hung) holds the window's thread inside
//   Xlib with nothing to report. The window's thread beats at every pass of its loop;
//   when the beats stop for a while, the watch asks the server for a connection of its
//   own, and a server that does not answer that either ends the run as a SIGHUP would.
//   A window that is only busy (a driver that holds a present for a hidden window)
//   leaves the server answering, and nothing ends.
//
// Only SDL's X11 video driver is watched; with any other the watch does nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/clock/real_time.h"
#include "machine/types.h"

struct SDL_Window;

namespace marquee {

class DisplayWatch {
 public:
  // How long the window's beats may stop before the server is asked, and how long it
  // then has to answer.
  static constexpr Nanos kQuietBeforeProbe = 3 * kSecond;
  static constexpr Nanos kProbeTimeout = 5 * kSecond;

  // Watches `window`'s display when SDL drives it through X11; `timeline` is the
  // window loop's.
  DisplayWatch(SDL_Window* window, const Timeline& timeline);
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  // The window's thread, at every pass of its loop.
  void Beat() { last_beat_.store(timeline_.Now(), std::memory_order_relaxed); }
  // How long the window's thread has not beaten (any thread).
  Nanos Quiet() const { return timeline_.Now() - last_beat_.load(std::memory_order_relaxed); }

 private:
  void Watch();
  // True when the X server answers a new connection within kProbeTimeout.
  bool ServerAnswers();

  Timeline timeline_;
  bool x11_ = false;
  std::atomic<Nanos> last_beat_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace marquee
