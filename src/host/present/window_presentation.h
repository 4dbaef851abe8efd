// What the window shows, frame by frame, made from the newest snapshot the program
// published: while the prompter display's text area scrolls, a frame composed at the
// output's lines with the area at its position at the frame's time (host/present/frame_composer.h);
// otherwise the snapshot's picture as it is, of which only the rows that changed go to
// the presenter. Text modes blink by the frame's time. Time is the machine's timeline;
// this class neither waits nor looks at the clock (the window loop does).
#pragma once

#include <cstdint>
#include <memory>

#include "host/present/frame_log.h"
#include "host/present/frame_composer.h"
#include "host/present/presenter.h"
#include "machine/types.h"

namespace marquee {

class WindowPresentation {
 public:
  // Frames are made from `screen`, the newest snapshot, which the window loop replaces
  // by the next (ScreenExchange::TakeNewest) and the steps in front of the presenter may
  // read. With `exact`, frames show video memory as it is. A line for every presented
  // frame goes to `frame_log` when given (until a write to it fails).
  WindowPresentation(Presenter& presenter, ScreenSnapshot& screen, bool exact,
                     LogFile* frame_log = nullptr);

  ScreenSnapshot& screen() { return screen_; }
  // The latest snapshot the screen steps on, kept for the rows the steps pushed out.
  ScreenSnapshot& before() { return before_; }

  // A frame for time `t` would differ from what the presenter shows, or the presenter
  // needs presenting anyway.
  bool FrameWanted(Nanos t);
  // When a frame may next be wanted if no new snapshot comes, looking from `t` no
  // further than `horizon` ahead (`t + horizon` when nothing is foreseen).
  Nanos NextChange(Nanos t, Nanos horizon);
  // Hands the frame for time `t` to the presenter; true when it is to be presented.
  bool PrepareFrame(Nanos t);
  // Presents what was handed over (the call in which a present may wait for the
  // refresh, which the window loop times on its own).
  void Present() { presenter_.Present(); }
  // PrepareFrame, then Present when it is to be presented; false when nothing was.
  bool PresentFrame(Nanos t);
  // The frame last presented went to the output at `shown_at`.
  void LogFrame(Nanos shown_at);
  // The presenter lost what it showed: the next frame goes to it whole.
  void OutputLost() { plain_shown_ = composed_shown_ = false; }

 private:
  // The display's text area scrolls and frames are composed with it at their time.
  bool Composing() const;
  // The composer for the presenter's current size (made anew when it changed); true
  // when it was made anew.
  bool FitComposer();
  void PresentComposed(Nanos t);
  void PresentPlain(Nanos t);

  Presenter& presenter_;
  bool exact_;
  LogFile* frame_log_;
  ScreenSnapshot& screen_;
  ScreenSnapshot before_;

  std::unique_ptr<FrameComposer> composer_;
  Picture composed_;
  bool composed_shown_ = false;  // the presenter holds composed_
  std::uint64_t composed_serial_ = 0;
  double composed_position_ = 0;

  Picture plain_;  // a copy of the plain picture the presenter holds
  bool plain_shown_ = false;
  std::uint64_t plain_serial_ = 0;
  bool plain_phase_ = true;

  const Picture* last_ = nullptr;  // the frame last presented
  double last_position_ = 0;
  std::unique_ptr<FrameLog> log_;
};

}  // namespace marquee
