// A display with a virtual refresh on the machine's timeline: it presents a frame at
// every refresh the timeline passes, as a window on a monitor of that rate would, made
// by the same composition the window uses. For headless runs and the motion benchmark,
// where time is virtual and the frames are exact to the nanosecond.
//
// The front-end calls Until(t) before the timeline moves on to t; every refresh before t
// then shows the machine as it is at the call (which is what the screen held until t).
// Inside a step's moves the composition keeps the snapshot from before them, as the
// window does; with `exact` frames show memory as it is.
#pragma once

#include <cstdint>
#include <functional>

#include "host/snapshot/snapshot_keeper.h"
#include "host/present/frame_composer.h"
#include "machine/machine.h"

namespace marquee {

class VirtualDisplay {
 public:
  struct Frame {
    std::int64_t index;
    Nanos time;
    const Picture& picture;
    // The composition's own position of the text area, in frame rows.
    double composed_position;
  };
  using Sink = std::function<void(const Frame&)>;

  VirtualDisplay(int refresh_hz, PresentationOptions options, Sink sink);

  void Until(const Machine& machine, Nanos t);
  // A poll: the program stands between two steps, so a step made since the snapshot is
  // taken in now (at the fastest speeds a step's moves fill every wait).
  void Observe(const Machine& machine);
  int refresh_hz() const { return hz_; }

 private:
  Nanos FrameTime(std::int64_t index) const;

  int hz_;
  FrameComposer composer_;
  Sink sink_;
  SnapshotKeeper snapshots_;
  bool started_ = false;
  std::int64_t next_ = 0;
  Picture frame_;
};

}  // namespace marquee
