// What the prompter display tells the front-end about itself, so that the front-end can
// draw reading aids over the picture (never into video memory): whether the display is
// on screen and paused, how much of the script is still to come, and how fast it moves.
//
// The speed is measured, not worked out: the display notes every scroll step, and the
// rate is the pixel rows moved over the time the last steps took since the delay last
// changed (the step that spans a pause, the go or an end is left out, and the speed
// measured before it holds meanwhile). Waits, moves and
// drawing are all in it, on whatever clock the machine runs.
#pragma once

#include <array>
#include <cstdint>

#include "machine/types.h"

namespace marquee {

class PrompterStatus {
 public:
  static constexpr int kSteps = 16;  // the steps a measurement spans at most

  // The program's side. Show at every start and restart of the display (a restart
  // keeps the elapsed time), Hide when it is left.
  void Show(bool mirrored, int lines, int words);
  void Hide() { *this = PrompterStatus{}; }
  // The go was given: the elapsed time counts from the first go of a display.
  void Go(Nanos now);
  void SetPaused(bool paused);
  // The countdown after the go: the whole seconds still to wait (rounded up) before the
  // first step, 0 when none is running.
  void SetCountdown(int seconds_left) { countdown_ = seconds_left > 0 ? seconds_left : 0; }
  // One scroll step moved `rows` pixel rows at `delay`; `rows_left` are still to come
  // in the scroll direction before the end of the script.
  void StepDone(Nanos now, int rows, int delay, int rows_left);
  // The display went elsewhere without a step (a jump to a section).
  void SetRowsLeft(int rows_left) { rows_left_ = rows_left; }

  // The front-end's side.
  bool showing() const { return showing_; }
  bool paused() const { return paused_; }
  bool mirrored() const { return mirrored_; }
  int lines() const { return lines_; }
  int words() const { return words_; }
  int rows_left() const { return rows_left_; }
  int countdown() const { return countdown_; }
  // 0 before the go.
  Nanos Elapsed(Nanos now) const { return started_ < 0 ? 0 : now - started_; }
  // Pixel rows a second at the current speed; 0 while nothing has been measured.
  double RowsPerSecond() const;

  friend bool operator==(const PrompterStatus&, const PrompterStatus&) = default;

 private:
  // The next step's duration spans a wait of the operator's, not a step: it is not
  // measured. The speed measured before holds meanwhile.
  void Restart() { last_step_ = -1; }

  bool showing_ = false;
  bool paused_ = false;
  bool mirrored_ = false;
  int lines_ = 0;
  int words_ = 0;
  int rows_left_ = 0;
  int countdown_ = 0;
  Nanos started_ = -1;
  int delay_ = -1;
  Nanos last_step_ = -1;
  // The last steps: their durations and rows, oldest overwritten.
  std::array<Nanos, kSteps> durations_{};
  std::array<int, kSteps> rows_{};
  int next_ = 0;
  int count_ = 0;
};

}  // namespace marquee
