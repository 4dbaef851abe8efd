#include "machine/panning.h"

namespace marquee {

void Panning::SetArea(int first_row, int end_row) {
  const std::uint64_t run = state_.run + 1;
  state_ = PanningState{};
  state_.run = run;
  state_.first_row = first_row;
  state_.end_row = end_row;
}

void Panning::EndStep(int rows, Nanos began, Nanos step_time) {
  state_.in_step = false;
  ++state_.steps;
  state_.position += rows;
  state_.last_rows = rows;
  state_.last_step = began;
  state_.step_time = step_time;
}

}  // namespace marquee
