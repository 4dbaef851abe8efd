// The window front-end: shows the machine's visible screen in an SDL window, feeds it
// keys, mouse buttons, game controllers and real time, and plays its beep.
//
// Two threads, each with a side of its own: the program runs on a thread of its own, on
// the program's side (the real-time host, host/run/real_time_host.h, with the queued input,
// host/bridge/input_queue.h, the screen's publisher and the beep), the only side that can
// name the machine; the window stays on the thread that made it (SDL wants its video and
// events there), on the window's side, where the window loop (host/present/window_loop.h)
// handles SDL's events and presents the snapshots the program publishes
// (host/bridge/screen_exchange.h), one frame per refresh. So presenting, which may wait for
// the monitor, never holds up the program's timeline. Both keep time on one clock
// (host/clock/real_clock.h).
//
// What comes in is told in the two vocabularies of input: SDL's keys, mouse buttons and
// game controllers become input events (host/input/input_event.h) in the input queue,
// and the window's own keys and the mouse wheel become the operator's actions
// (host/input/operator_action.h), carried out on the window's thread and never seen by
// the program: F11 toggles fullscreen, F12 saves the screen as marquee-screen-N.bmp, F9
// toggles the reading aids over the prompter display (host/overlay/reading_aids.h) and
// Shift+F9, Ctrl+F9 or the mouse wheel move their reading line.
//
// With a talent's monitor, a second window shows the prompter display alone, fullscreen
// on that monitor (in a window of its own on the first when that monitor is not there),
// with an orientation of its own. Keys typed into either window reach the program;
// closing the talent's window closes it alone, and F7 (then the window's own key, which
// the program never sees) opens it again. Another front-end (a
// remote) feeds the same two queues from any thread: input_queue() and
// operator_queue(). Closing the operator's window is answered like Esc, so the program asks its
// question.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/overlay/rig_overlays.h"
#include "host/run/end_signals.h"
#include "host/present/output_file.h"
#include "host/present/text_drawing.h"
#include "host/present/window_renderer.h"
#include "machine/machine.h"

namespace marquee {

class InputQueue;
class OperatorQueue;
class RemoteHub;

struct SdlOptions {
  bool fullscreen = false;
  int scale = 0;  // window size in units of 640 x 480; 0 = the largest that fits
  int monitor = 0;  // the display the window opens on, counted from 1; 0 = the first
  // How the window's picture is turned for the way its monitor is mounted.
  Orientation orientation = Orientation::Upright;
  bool reading_aids = false;   // the reading aids on from the start (F9 toggles them)
  WindowRenderer renderer = WindowRenderer::Auto;  // how pictures reach the screen
  // A second window for the talent, fullscreen on this monitor (counted from 1); 0 =
  // none. It shows the prompter display alone (host/overlay/rig_overlays.h).
  int talent_monitor = 0;
  TalentLook talent = {};
};

// How the window presents the display's motion.
struct SdlPresentation {
  bool exact_frames = false;  // frames show video memory as it is
  LogFile* frame_log = nullptr;  // a line for every presented frame goes here, when given
  LogFile* talent_frame_log = nullptr;  // the same for the talent's window
  // How both windows draw the display's text area (host/present/text_drawing.h).
  TextDrawing text = TextDrawing::Pixels;
};

// What Run throws when the window's loop failed; what() is the failure's own message.
class WindowFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SdlHost {
 public:
  // Initialises SDL (video, and audio when there is a device) and opens the window.
  // Returns nullptr and sets *error when there is no display to open a window on.
  // One host at a time; destroying it closes the window and shuts SDL down.
  static std::unique_ptr<SdlHost> Create(Machine& machine, const SdlOptions& options,
                                         std::string* error,
                                         const SdlPresentation& presentation = {});
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // The machine's host while the program runs (attach it to the machine).
  HostPort& program_host();
  // Real time on the machine's timeline, from any thread.
  Nanos Now() const;
  // The ways in for other front-ends, from any thread: input for the program, and the
  // operator's actions for the window (which its loop takes at every pass).
  InputQueue& input_queue();
  OperatorQueue& operator_queue();
  // A network remote's hub (host/remote/remote_hub.h): its commands reach the program at
  // every look at input, the display's status and the operator's reading line reach it.
  // Before Run, and before any server hands the hub a command; the hub outlives the host.
  void AttachRemote(RemoteHub& hub);
  // The remote's pairing URL, when it has one: it stands in the reading aids' strip until
  // the first command comes. Before Run, after AttachRemote.
  void ShowPairing(const std::string& pairing_url);
  // Runs `program` on a thread of its own and serves the window on the calling thread
  // until it returns; returns what it returned, or rethrows what it threw. A window whose
  // loop throws ends the program first, as a display gone would (EndRequested with
  // EndCause::WindowFailed at its next poll or wait, so that its text is rescued on its
  // own thread), and Run throws WindowFailure once the program's thread is joined.
  int Run(const std::function<int()>& program);

  // From here on every poll and wait of the program ends the run with EndRequested once
  // one of these signals has come (null: never).
  void WatchEndSignals(const EndSignals* signals);

 private:
  class Impl;
  explicit SdlHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace marquee
