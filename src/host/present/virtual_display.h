// A display with a virtual refresh on the machine's timeline: it presents a frame at
// every refresh the timeline passes, as a window on a monitor of that rate would, made
// by the same output path the window uses (host/present/output.h): the composition, the
// plain picture by rows, and the overlays an output has. For headless runs and the
// motion benchmark, where time is virtual and the frames are exact to the nanosecond.
//
// The front-end calls Until(t) before the timeline moves on to t; every refresh before t
// then shows the machine as it is at the call (which is what the screen held until t).
// Inside a step's moves the composition keeps the snapshot from before them, as the
// window does; with `exact` frames show memory as it is.
//
// A display may have several outputs of the same size, each with its overlays, a screen
// of its own (host/present/virtual_screen.h) and a sink that gets every refresh's frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/present/frame_composer.h"
#include "host/present/output.h"
#include "host/present/snapshot_before.h"
#include "host/present/virtual_screen.h"
#include "host/snapshot/snapshot_keeper.h"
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

  // The first output, of `options`' size, its frames to `sink`.
  VirtualDisplay(int refresh_hz, PresentationOptions options, Sink sink);

  // Another output of the same size, its frames to `sink`.
  Output& AddOutput(Sink sink);
  Output& output(std::size_t index) { return *outputs_[index]->output; }

  void Until(const Machine& machine, Nanos t);
  // A poll: the program stands between two steps, so a step made since the snapshot is
  // taken in now (at the fastest speeds a step's moves fill every wait).
  void Observe(const Machine& machine);
  int refresh_hz() const { return hz_; }

 private:
  struct Served {
    Served(const PresentationOptions& options, Nanos period, Sink frames);
    VirtualScreen screen;
    std::unique_ptr<Output> output;
    Sink sink;
  };
  Nanos FrameTime(std::int64_t index) const;

  int hz_;
  PresentationOptions options_;
  std::vector<std::unique_ptr<Served>> outputs_;
  SnapshotKeeper snapshots_;
  SnapshotBefore before_;
  bool started_ = false;
  std::int64_t next_ = 0;
};

}  // namespace marquee
