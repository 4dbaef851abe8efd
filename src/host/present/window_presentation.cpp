#include "host/present/window_presentation.h"

#include <algorithm>
#include <cstring>

namespace marquee {

namespace {

// Rows [first, end) in which `picture` differs from `shown` (of the same size).
std::pair<int, int> RowsThatDiffer(const Picture& picture, const Picture& shown) {
  const auto width = static_cast<std::size_t>(picture.width);
  auto differs = [&](int y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    return std::memcmp(&picture.pixels[at], &shown.pixels[at], width * sizeof(std::uint32_t)) != 0;
  };
  int first = 0;
  while (first < picture.height && !differs(first)) ++first;
  int end = picture.height;
  while (end > first && !differs(end - 1)) --end;
  return {first, end};
}

bool Usable(const Picture& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.pixels.size() >=
             static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

}  // namespace

WindowPresentation::WindowPresentation(Presenter& presenter, ScreenSnapshot& screen, bool exact,
                                       LogFile* frame_log)
    : presenter_(presenter), exact_(exact), frame_log_(frame_log), screen_(screen) {}

bool WindowPresentation::Composing() const {
  // From the first step on: until then the area stands where memory has it, and the
  // composition at position 0 is the plain picture, so the change of path is unseen.
  const PanningState& panning = screen_.panning;
  return !exact_ && !screen_.blinks && panning.Scrolls() && panning.steps > 0;
}

bool WindowPresentation::FitComposer() {
  const int lines = std::max(presenter_.OutputLines(), 200);
  const int columns = presenter_.OutputColumns();
  const int width = columns > 0 ? columns : (screen_.on.width > 0 ? screen_.on.width : 320);
  if (composer_ && composer_->options().height == lines && composer_->options().width == width) {
    return false;
  }
  // The content is scaled once to the output's lines and the presenter widens it.
  composer_ = std::make_unique<FrameComposer>(PresentationOptions{width, lines, false, {}});
  composed_shown_ = false;
  return true;
}

bool WindowPresentation::FrameWanted(Nanos t) {
  if (presenter_.NeedsPresent()) return true;
  if (Composing()) {
    if (FitComposer() || !composed_shown_ || screen_.serial != composed_serial_) return true;
    return composer_->PositionAt(screen_, t) != composed_position_;
  }
  if (!Usable(screen_.on)) return false;
  return !plain_shown_ || presenter_.WantsWholePicture() || screen_.serial != plain_serial_ ||
         (screen_.blinks && BlinkPhaseOn(t) != plain_phase_);
}

Nanos WindowPresentation::NextChange(Nanos t, Nanos horizon) {
  if (FrameWanted(t)) return t;
  // A step still spreading over the time to the next one moves the area at every refresh.
  if (Composing() && AreaLag(screen_.panning, t, screen_.step_under_way) != 0) return t;
  if (!screen_.blinks) return t + horizon;
  // The next change of the blink phase, to the millisecond.
  const bool phase = BlinkPhaseOn(t);
  Nanos next = t;
  while (next - t < horizon && BlinkPhaseOn(next) == phase) next += kMillisecond;
  return next;
}

void WindowPresentation::PresentComposed(Nanos t) {
  FitComposer();
  composer_->Compose(screen_, before_, t, composed_);
  presenter_.Upload(composed_, 0, composed_.height);
  composed_shown_ = true;
  composed_serial_ = screen_.serial;
  composed_position_ = composer_->shown_position();
  plain_shown_ = false;  // what the presenter holds is no plain picture
  last_ = &composed_;
  last_position_ = composed_position_;
}

void WindowPresentation::PresentPlain(Nanos t) {
  const Picture& picture = screen_.At(t);
  if (!Usable(picture)) return;
  if (!plain_shown_ || presenter_.WantsWholePicture() || plain_.width != picture.width ||
      plain_.height != picture.height) {
    plain_ = picture;
    presenter_.Upload(picture, 0, picture.height);
  } else {
    const auto [first, end] = RowsThatDiffer(picture, plain_);
    if (end > first) {
      const auto width = static_cast<std::ptrdiff_t>(picture.width);
      std::copy(picture.pixels.begin() + first * width, picture.pixels.begin() + end * width,
                plain_.pixels.begin() + first * width);
      presenter_.Upload(picture, first, end);
    }
  }
  plain_shown_ = true;
  plain_serial_ = screen_.serial;
  plain_phase_ = !screen_.blinks || BlinkPhaseOn(t);
  composed_shown_ = false;
  last_ = &plain_;
  last_position_ = 0;
}

bool WindowPresentation::PrepareFrame(Nanos t) {
  if (Composing()) {
    PresentComposed(t);
  } else {
    PresentPlain(t);
  }
  return presenter_.NeedsPresent();
}

bool WindowPresentation::PresentFrame(Nanos t) {
  if (!PrepareFrame(t)) return false;
  Present();
  return true;
}

void WindowPresentation::LogFrame(Nanos shown_at) {
  if (!frame_log_ || !last_) return;
  if (!log_) log_ = std::make_unique<FrameLog>(*frame_log_, last_->width, last_->height);
  log_->Add(*last_, shown_at, last_position_);
}

}  // namespace marquee
