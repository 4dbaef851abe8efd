// The window's own thread of control (the main thread): it looks at the platform's
// events, takes the newest snapshot the program published once a pass, and serves every
// output in its list with it, one frame per refresh while the picture changes, until the
// program has ended.
//
// Frames are paced by the frame pacer (host/present/frame_pacer.h), which follows the
// first output of the list: its presents may wait for the monitor's refresh (vsync). The
// others present when a frame of theirs is due, at most once their own refresh period,
// without being waited for. The pacer learns from the pacing output's Present() call
// alone whether presents wait for the refresh. Between changes the loop rests in a wait
// for events, which a publication of the program ends at once. All of its time is the
// host clock's (host/clock/host_clock.h).
#pragma once

#include <vector>

#include "host/bridge/screen_exchange.h"
#include "host/clock/host_clock.h"
#include "host/input/input_source.h"
#include "host/present/frame_pacer.h"
#include "host/present/output.h"

namespace marquee {

class WindowLoop {
 public:
  // Serves `outputs` (at least one, none null; the first paces the frames), which must
  // outlive the loop.
  WindowLoop(ScreenExchange& exchange, std::vector<Output*> outputs, InputSource& events,
             HostClock& clock);

  // Serves the outputs until the exchange says the program has ended.
  void Run();
  // The list of outputs changed (a window closed, or opened again): `outputs` as the
  // constructor takes them. Not while a pass presents (the loop's input may call it).
  void SetOutputs(std::vector<Output*> outputs);
  // The pacing output's refresh period may have changed (another display, fullscreen).
  void FramePeriodChanged();
  const FramePacer& pacer() const { return pacer_; }

  // Brings the loop's snapshot up to the newest publication, as a pass does.
  void TakeNewest();
  // The newest snapshot the loop has taken.
  const ScreenSnapshot& screen() const { return screen_; }

 private:
  // An output of the list and when it may next present (the others than the first).
  struct Served {
    Output* output;
    Nanos due = 0;
    bool wanted = false;  // in this pass
  };
  // When `served` may next want a frame, looking from `t`.
  Nanos NextChange(Served& served, Nanos t);
  void Present(Nanos now);
  // Waits until `t` on the clock, handling events; returns early when one came.
  void RestUntil(Nanos t);

  ScreenExchange& exchange_;
  std::vector<Served> outputs_;
  InputSource& events_;
  HostClock& clock_;
  FramePacer pacer_;
  // The newest snapshot, and the latest of which it is a later step.
  ScreenSnapshot screen_;
  ScreenSnapshot before_;
};

}  // namespace marquee
