// The screen passed from the program's thread to the window's: the program publishes a
// snapshot when what the screen shows has changed (at most one rendered a frame, see
// host/run/screen_publisher.h), and the window takes the newest when it composes a frame.
// Snapshots are traded, never copied: a publication swaps the publisher's snapshot into the
// slot and hands it back the room the slot held, and a take swaps the slot with the
// window's. So neither side holds the lock for more than a few swaps of pointers:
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

  // The program's side. Publish trades `snapshot` into the slot, numbering it (serial)
  // one past the publication before; `snapshot` comes back holding an older snapshot's
  // room, its content stale, for the next render. PublishMarks tells the marks that go
  // with the newest publication, which may change without a new picture.
  void Publish(ScreenSnapshot& snapshot);
  void PublishMarks(bool step_under_way, const PrompterStatus& prompter);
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
  std::uint64_t published_serial_ = 0;
  // The marks of the newest publication told since (the step under way, most
  // publications while the text scrolls; the prompter's status, told after each step),
  // for the window's snapshot of that publication.
  bool under_way_ = false;
  PrompterStatus prompter_;
  bool marks_fresh_ = false;
  bool finished_ = false;
  bool woken_ = false;  // a wake is on its way and nothing has been taken since
  std::function<void()> wake_;
};

}  // namespace marquee
