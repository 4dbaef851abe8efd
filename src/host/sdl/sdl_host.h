// The window front-end: shows the machine's visible screen in an SDL window, feeds it
// keys, mouse buttons and real time, and plays its beep. Time, idle rests and the pacing
// of frames are the real-time host's (host/real_time_host.h); this front-end is its
// input (SDL's events), its presenter (SdlWindow) and its sound (SdlBeeper).
//
// F11 toggles fullscreen, F12 saves the screen as marquee-screen-N.bmp, F9 toggles the
// reading aids over the prompter display (host/reading_aids.h) and Shift+F9, Ctrl+F9 or
// the mouse wheel move their reading line; none of them reaches the keyboard buffer (the
// program has no use for them). Closing the window is
// answered like Esc, so the program asks its question.
#pragma once

#include <memory>
#include <string>

#include "host/end_signals.h"
#include "host/window_renderer.h"
#include "machine/machine.h"

namespace marquee {

struct SdlOptions {
  bool fullscreen = false;
  int scale = 0;  // window size in units of 640 x 480; 0 = the largest that fits
  int monitor = 0;  // the display the window opens on, counted from 1; 0 = the first
  bool flip_vertical = false;  // the picture upside down, for a monitor mounted so
  bool reading_aids = false;   // the reading aids on from the start (F9 toggles them)
  WindowRenderer renderer = WindowRenderer::Auto;  // how pictures reach the screen
};

// How the window presents the display's motion.
struct SdlPresentation {
  bool exact_frames = false;  // frames show video memory as it is
  std::string frame_log;      // a line for every presented frame goes here, when named
};

class SdlHost : public HostPort {
 public:
  // Initialises SDL (video, and audio when there is a device) and opens the window.
  // Returns nullptr and sets *error when there is no display to open a window on.
  // One host at a time; destroying it closes the window and shuts SDL down.
  static std::unique_ptr<SdlHost> Create(Machine& machine, const SdlOptions& options,
                                         std::string* error,
                                         const SdlPresentation& presentation = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void OnPoll(bool yield) override;
  void WaitUntil(Nanos deadline) override;
  void PlayBeep() override;

  // From here on every poll and wait ends the run with EndRequested once one of these
  // signals has come (null: never).
  void WatchEndSignals(const EndSignals* signals);

 private:
  class Impl;
  explicit SdlHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace marquee
