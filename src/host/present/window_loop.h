// The window's own thread of control (the main thread): it looks at the platform's
// events, takes the newest snapshot the program published and presents one frame per
// refresh of the output while the picture changes, until the program has ended.
//
// Frames are paced by the frame pacer (host/present/frame_pacer.h), which learns from the
// presenter's Present() call alone whether presents wait for the refresh. Between changes
// the loop rests in a wait for events, which a publication of the program ends at once.
// All of its time is the host clock's (host/clock/host_clock.h).
#pragma once

#include "host/present/frame_pacer.h"
#include "host/input/input_source.h"
#include "host/present/presenter.h"
#include "host/clock/host_clock.h"
#include "host/bridge/screen_exchange.h"
#include "host/present/window_presentation.h"

namespace marquee {

class WindowLoop {
 public:
  WindowLoop(ScreenExchange& exchange, WindowPresentation& presentation, Presenter& presenter,
             InputSource& events, HostClock& clock);

  // Serves the window until the exchange says the program has ended.
  void Run();
  // The output's refresh period may have changed (another display, fullscreen).
  void FramePeriodChanged();
  const FramePacer& pacer() const { return pacer_; }

 private:
  void Take();
  void Present(Nanos now);
  // Waits until `t` on the clock, handling events; returns early when one came.
  void RestUntil(Nanos t);

  ScreenExchange& exchange_;
  WindowPresentation& presentation_;
  Presenter& presenter_;
  InputSource& events_;
  HostClock& clock_;
  FramePacer pacer_;
};

}  // namespace marquee
