// The machine on real time, for every front-end that has one (the window, the timing
// benchmarks, any other output): the deadline sleeping, the catch-up after a stall, the
// idle rest and the pacing of frames. A front-end adds only its input, its presenter
// and its sound.
//
// Time: the machine's timeline is tied to the host's steady clock at an origin taken
// when the host is made. A wait sleeps until the steady clock reaches the deadline
// (absolute, so nothing drifts), looking at input and presenting frames meanwhile. The
// timeline is caught up with real time at yielding polls, and otherwise only when it
// lags more than kMaxLag behind, so that a stall does not turn into a burst of steps.
//
// Frames are presented at most once per frame period of the presenter, only when the
// screen may have changed (video memory, a wait, or the blink phase), and preferably
// inside a wait that leaves time for it, so that drawing does not make the program late.
#pragma once

#include "host/end_signals.h"
#include <memory>

#include "host/frame_log.h"
#include "host/input_source.h"
#include "host/presentation.h"
#include "host/presenter.h"
#include "host/real_time.h"
#include "host/screen_frames.h"
#include "machine/machine.h"

namespace marquee {

class RealTimeHost : public HostPort {
 public:
  // How far the timeline may lag behind real time before a poll or wait catches it up.
  static constexpr Nanos kMaxLag = 20 * kMillisecond;

  // What the front-end brings; each part may be missing. Without input, rests are plain
  // sleeps; without a presenter, nothing is rendered; without sound, beeps are silent.
  struct Parts {
    InputSource* input = nullptr;
    Presenter* presenter = nullptr;
    BeepSink* sound = nullptr;
    // Frames show video memory as it is; otherwise the display's text area moves between
    // steps, composed at the presenter's own lines.
    bool exact_frames = false;
    // A line for every presented frame (FrameLog), when given.
    std::ostream* frame_log = nullptr;
  };

  // The machine's time now is the origin of its tie to real time.
  RealTimeHost(Machine& machine, Parts parts);

  void OnPoll(bool yield) override;
  void WaitUntil(Nanos deadline) override;
  void PlayBeep() override;

  // Real time on the machine's timeline.
  Nanos Now() const { return origin_machine_ + real_.Now(); }
  // How often the timeline was caught up after lagging more than kMaxLag.
  int stalls() const { return stalls_; }

  // The front-end's side. The presenter's frame period may have changed (another
  // display, fullscreen).
  void FramePeriodChanged();
  // The presenter lost what it showed: the next frame goes to it whole.
  void OutputLost() { frames_.Forget(); }
  // From here on every poll and wait (and every turn of a long wait) ends the run with
  // EndRequested once one of these signals has come (null: never).
  void WatchEndSignals(const EndSignals* signals) { end_signals_ = signals; }

 private:
  void SleepUntil(Nanos machine_time) const { real_.SleepUntil(machine_time - origin_machine_); }
  void PollEvents();
  void PollEventsIfDue(Nanos now);
  // Rests up to `timeout` (whole milliseconds), ended early by input.
  void WaitEvents(Nanos timeout);

  bool ScreenMayHaveChanged(Nanos now) const;
  // When the next frame may need presenting if nothing else happens, looking no
  // further ahead than `horizon`.
  Nanos NextPresent(Nanos now, Nanos horizon) const;
  // Renders and presents when a frame is due and the screen may have changed. A render
  // is put off while it would not fit into `time_left` (the time until the program
  // must run again), unless the frame is overdue.
  void MaybePresent(Nanos time_left);
  // The display's text area scrolls and frames are composed with it at their time.
  bool Composing() const;
  // The composed frame for `now`; false when it is the one last presented.
  bool Compose(Nanos now);
  void CatchUpIfLagging();

  Machine& machine_;
  Parts parts_;
  const EndSignals* end_signals_ = nullptr;

  RealTime real_;  // its origin is the machine's time origin_machine_
  Nanos origin_machine_;
  Nanos last_poll_ = -kSecond;  // when input was last looked at
  bool yielding_ = false;       // the last poll yielded
  Nanos idle_since_ = 0;        // start of the current run of yielding polls
  int stalls_ = 0;

  ScreenFrames frames_;
  Nanos frame_period_ = 0;
  Nanos next_frame_ = 0;
  // What a frame costs, erring high: it follows a dearer frame at once and a cheaper
  // one slowly, so that a frame is drawn only into a wait it fits.
  Nanos render_cost_ = kMillisecond;

  SnapshotKeeper snapshots_;
  std::unique_ptr<FrameComposer> composer_;
  Picture composed_;
  std::uint64_t composed_serial_ = 0;
  double composed_position_ = -1;
  bool composed_shown_ = false;  // the composed frame is what the presenter holds
  std::unique_ptr<FrameLog> log_;
};

}  // namespace marquee
