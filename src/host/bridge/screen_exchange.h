// The screen passed from the program's thread to the window's: the program publishes a
// snapshot when what the screen shows has changed (at most one rendered a frame, see
// host/run/screen_publisher.h), and the window takes the newest when it composes a frame. Neither side ever waits for the other beyond a copy:
// presenting (which may wait for the monitor's refresh) never holds up the program's
// timeline, and a slow frame never makes a step late.
//
// The program also says here when it has ended, so that the window stops serving it.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "host/snapshot/screen_snapshot.h"

namespace marquee {

class ScreenExchange {
 public:
  // `wake` is called (on the program's thread, outside the lock) after a publication or
  // the end, once until the window next takes; it must be safe to call from any thread.
  explicit ScreenExchange(std::function<void()> wake = {}) : wake_(std::move(wake)) {}

  // The program's side.
  void Publish(const ScreenSnapshot& snapshot);
  void Finish();

  // The window's side: brings `into` (the window's newest, kept from take to take) up to
  // the newest publication and returns true, or returns false when nothing was
  // published since the last take. With `before` given, a snapshot that the newest steps
  // on (StepsOn) moves there instead of going back, for the rows the steps pushed out.
  bool TakeNewest(ScreenSnapshot& into, ScreenSnapshot* before = nullptr);
  bool finished() const;

 private:
  void Wake(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  ScreenSnapshot slot_;
  bool fresh_ = false;
  // A snapshot the same as the last but for the step under way (its moves begun, most
  // publications while the text scrolls) or the prompter's status (told after each step)
  // is told by those alone, not copied whole.
  std::uint64_t published_serial_ = 0;
  bool published_ = false;
  bool under_way_ = false;
  PrompterStatus prompter_;
  bool marks_fresh_ = false;
  bool finished_ = false;
  bool woken_ = false;  // a wake is on its way and nothing has been taken since
  std::function<void()> wake_;
};

}  // namespace marquee
