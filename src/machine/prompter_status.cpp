#include "machine/prompter_status.h"

namespace marquee {

void PrompterStatus::Hide() {
  ProgramReport program = program_;
  *this = PrompterStatus{};
  program_ = program;
}

void PrompterStatus::Show(bool mirrored, int lines, int words) {
  // A restart at an end shows the display again; its elapsed time goes on.
  if (!showing_) {
    const ScriptView view = view_;
    Hide();
    view_ = view;
  }
  showing_ = true;
  phase_ = DisplayPhase::Waiting;
  Restart();
  mirrored_ = mirrored;
  lines_ = lines;
  words_ = words;
}

void PrompterStatus::Go(Nanos now) {
  if (started_ < 0) started_ = now;
  paused_ = false;
  phase_ = DisplayPhase::Scrolling;
  Restart();
}

void PrompterStatus::SetPaused(bool paused) {
  paused_ = paused;
  // The step that spans a pause says nothing about the speed.
  Restart();
}

void PrompterStatus::StepDone(Nanos now, int rows, int delay, int rows_left) {
  rows_left_ = rows_left;
  if (delay != delay_) {
    delay_ = delay;
    count_ = 0;
  }
  if (last_step_ >= 0 && now > last_step_) {
    durations_[static_cast<std::size_t>(next_)] = now - last_step_;
    rows_[static_cast<std::size_t>(next_)] = rows;
    next_ = (next_ + 1) % kSteps;
    if (count_ < kSteps) ++count_;
  }
  last_step_ = now;
}

double PrompterStatus::RowsPerSecond() const {
  Nanos time = 0;
  long rows = 0;
  for (int i = 0; i < count_; ++i) {
    const auto k = static_cast<std::size_t>((next_ - 1 - i + kSteps) % kSteps);
    time += durations_[k];
    rows += rows_[k];
  }
  return time > 0 ? static_cast<double>(rows) * static_cast<double>(kSecond) / static_cast<double>(time) : 0.0;
}

}  // namespace marquee
