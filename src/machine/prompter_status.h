// What the prompter display tells the front-end about itself, so that the front-end can
// draw reading aids over the picture (never into video memory) and a remote can read
// where the prompter is: whether the display is on screen, its phase (paused or not),
// its delay, direction and section, how much of the script is still to come, how fast
// it moves, and which script line stands at each row (machine/script_view.h); beside
// it, what the program says of its screens (machine/program_report.h). It crosses to
// the front-end with every snapshot, so it holds fixed arrays only.
//
// The speed is measured, not worked out: the display notes every scroll step, and the
// rate is the pixel rows moved over the time the last steps took since the delay last
// changed (the step that spans a pause, the go or an end is left out, and the speed
// measured before it holds meanwhile). Waits, moves and
// drawing are all in it, on whatever clock the machine runs.
#pragma once

#include <array>
#include <cstdint>

#include "machine/program_report.h"
#include "machine/script_view.h"
#include "machine/types.h"

namespace marquee {

// Where the display is in its run. The strip's `paused` is set apart (display/
// status_report.h sets both): it is true in every phase but Scrolling once the display
// waits for its go.
enum class DisplayPhase : std::uint8_t { Waiting, Countdown, Scrolling, Paused, AtEnd };

class PrompterStatus {
 public:
  static constexpr int kSteps = 16;  // the steps a measurement spans at most

  // The program's side. Show at every start and restart of the display (a restart
  // keeps the elapsed time), Hide when it is left.
  void Show(bool mirrored, int lines, int words);
  // What the program says of its screens and the script view outlive the display's
  // own figures: the view is filled before the display shows.
  void Hide();
  // The go was given: the elapsed time counts from the first go of a display.
  void Go(Nanos now);
  void SetPaused(bool paused);
  void SetPhase(DisplayPhase phase) { phase_ = phase; }
  // The delay in use and the direction (+1 forward, -1 reverse), at the start and at
  // every change; the section (from 1) of the line at the top of the text area.
  void SetDelay(int delay) { delay_in_use_ = delay; }
  void SetDirection(int direction) { direction_ = direction < 0 ? -1 : 1; }
  // `line` is the program's own number of the top line the section was counted for.
  void SetSection(int section, int line) {
    section_ = section;
    section_line_ = line;
  }
  // What the display paints and moves (machine/script_view.h).
  ScriptView& script_view() { return view_; }
  // The program's screens say which is up and the script's name.
  ProgramReport& program() { return program_; }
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
  DisplayPhase phase() const { return phase_; }
  int delay() const { return delay_in_use_; }         // -1 while not showing
  int direction() const { return direction_; }        // 0 while not showing
  int section() const { return section_; }            // 0 while not showing
  int section_line() const { return section_line_; }
  const ScriptView& script_view() const { return view_; }
  const ProgramReport& program() const { return program_; }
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
  DisplayPhase phase_ = DisplayPhase::Waiting;
  int delay_in_use_ = -1;
  int direction_ = 0;
  int section_ = 0;
  int section_line_ = -1;
  Nanos started_ = -1;
  int delay_ = -1;
  Nanos last_step_ = -1;
  // The last steps: their durations and rows, oldest overwritten.
  std::array<Nanos, kSteps> durations_{};
  std::array<int, kSteps> rows_{};
  int next_ = 0;
  int count_ = 0;
  ScriptView view_;
  ProgramReport program_;
};

}  // namespace marquee
