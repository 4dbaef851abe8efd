// The panning register: how the prompter display's text area moves, told by the display
// to whatever shows the screen, as a panning register tells the monitor where the
// picture starts. Video memory stays exactly what the moves make it; this register only
// says which rows scroll, which way and how far the last step went, when it was made and
// when the next is due, so that a presentation can show the area between two steps at
// its position at any moment. A mode set clears it, as it resets the hardware's panning.
#pragma once

#include <cstdint>

#include "machine/types.h"

namespace marquee {

struct PanningState {
  // Rows [first_row, end_row) of the screen scroll; nothing scrolls when they are equal.
  int first_row = 0;
  int end_row = 0;
  // Counts the times the area was set up (a fill, a restart), so that positions of two
  // runs are never compared.
  std::uint64_t run = 0;
  // Steps since the area was set up, and the net rows the content moved up (a reverse
  // step counts down).
  std::uint64_t steps = 0;
  std::int64_t position = 0;
  // The last step: its signed rows (positive when the content moved up) and the machine
  // time at which its moves began; and the time from then until the next step's moves
  // begin at the speed that step ran at (a pause, a turn or an end lengthens it).
  int last_rows = 0;
  Nanos last_step = 0;
  Nanos step_time = 0;
  // The display is inside a step's moves: the memory is between two pictures.
  bool in_step = false;
  int next_rows = 0;  // what the step under way moves

  bool Scrolls() const { return end_row > first_row; }
  friend bool operator==(const PanningState&, const PanningState&) = default;
};

class Panning {
 public:
  // The display's side.
  void SetArea(int first_row, int end_row);
  // `rows` the step will move the content (positive up).
  void BeginStep(int rows) {
    state_.in_step = true;
    state_.next_rows = rows;
  }
  // `rows` the content moved (positive up), the time the moves began and the time
  // until the next step is due.
  void EndStep(int rows, Nanos began, Nanos step_time);
  void Clear() { state_ = PanningState{.run = state_.run}; }

  const PanningState& state() const { return state_; }

 private:
  PanningState state_;
};

}  // namespace marquee
