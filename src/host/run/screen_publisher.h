// The program's side of the screen's way to the window: at every poll and wait the
// real-time host lets it look at the screen, and it publishes to the exchange what the
// window would show differently (video memory, the registers, the panning register, the
// prompter's status, a step's moves begun).
//
// Rendering a snapshot costs far more than a poll, and a program may poll thousands of
// times a frame (a conversion looks for Esc at every byte and turns its spinner), so the
// screen is rendered at most once a frame period of the window, and only when it changed:
//
// - A change seen less than a period after the last render is pending: the polls until
//   it falls due cost the activity check alone. It falls due a period after the last
//   render, and the host bounds its rests (waits, yielding polls) by due(), so the
//   final picture of any burst of changes goes out within a period even if the program
//   then rests.
// - The display's steps keep their own time, the panning register's, which is exact:
//   a step is rendered where it stands between steps (the start of its wait, or the
//   poll after its moves) when it began at least a period after the step last
//   rendered. At speeds where a step takes longer than a frame every step's picture
//   therefore goes out as its wait begins, however late the thread wakes, and at faster
//   speeds one step of every n, n steps at the speed being a period or more. A step
//   held back falls due a step's time after it was seen standing done (or a period
//   after the last render, if later): if the display goes on, the next step stands done
//   by then and is the one to look at; if it stops, its last picture goes out within a
//   period. (The steps' rule counts from the step last rendered, not from the last
//   render: a render of something else between two steps, the mouse's flash, can put
//   two renders closer than a period, once.)
// - Snapshots that skip steps tell them as one (ScreenSnapshot::panning): the steps'
//   rows together, moved over the time until the next rendered step is due, starting
//   where the last publication's motion ends, so at a steady speed the area moves as
//   smoothly as when every step went out.
// - Inside a step's moves the snapshot from before them is kept (the memory is between
//   two pictures), unless frames are to show memory exactly as it is; the window is told
//   that the area may go on (step_under_way), as it is while memory stands a step or
//   more ahead of a pending snapshot. That mark and a change of the prompter's status
//   alone, with the picture as it was, are published at once: they are not renders.
// - A render goes into a snapshot of the publisher's own, which the exchange trades for
//   the room it holds (host/bridge/screen_exchange.h): no picture is copied to publish.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

#include "host/snapshot/screen_snapshot.h"
#include "host/bridge/screen_exchange.h"
#include "host/snapshot/screen_state.h"
#include "machine/machine.h"

namespace marquee {

class ScreenPublisher {
 public:
  static constexpr Nanos kNever = std::numeric_limits<Nanos>::max();

  ScreenPublisher(ScreenExchange& exchange, bool exact, Nanos frame_period = kSecond / 60)
      : exchange_(exchange), exact_(exact) {
    SetFramePeriod(frame_period);
  }

  // The window's refresh period (another display, fullscreen); safe from any thread.
  void SetFramePeriod(Nanos period) { period_.store(period > 0 ? period : 1, std::memory_order_relaxed); }
  Nanos frame_period() const { return period_.load(std::memory_order_relaxed); }

  // Looks at the screen at `now` on the machine's timeline (real time).
  void Update(const Machine& machine, Nanos now);
  // When the change seen and not yet rendered falls due; kNever when there is none, or
  // while a step's moves are under way (the next poll or wait after them looks again).
  Nanos due() const { return in_step_ ? kNever : due_; }
  // How many snapshots were rendered.
  std::uint64_t renders() const { return renders_; }

 private:
  void Render(const Machine& machine, Nanos now);
  // When a change seen now falls due.
  Nanos DueAt(const PanningState& live, Nanos now) const;
  // Memory stands, or is on its way to, a step beyond the snapshot, in its direction.
  bool Ahead(const PanningState& live) const;
  // Publishes the marks that go with the snapshot when they changed (no render).
  void Mark(bool under_way, const PrompterStatus& prompter);

  ScreenExchange& exchange_;
  const bool exact_;
  std::atomic<Nanos> period_{kSecond / 60};

  // The room the next render goes into: the exchange trades it for the slot's.
  ScreenSnapshot spare_;
  // What the last publication says besides its pictures.
  PanningState published_panning_;
  bool published_under_way_ = false;
  PrompterStatus published_prompter_;
  PanningState shown_;       // the register as the last render found it
  ScreenState screen_;
  bool have_ = false;
  Nanos last_render_ = 0;
  std::uint64_t renders_ = 0;

  // A change seen and not yet rendered.
  bool pending_ = false;
  Nanos due_ = kNever;
  std::uint64_t pending_run_ = 0;
  std::uint64_t pending_steps_ = 0;
  bool in_step_ = false;
};

}  // namespace marquee
