#include "host/overlay/aids_presenter.h"

#include <algorithm>

namespace marquee {

namespace {

// Copies rows [first, end) of `from` into `to`, or all of it when the sizes differ.
// Returns false when it copied all of it.
bool KeepRows(const Picture& from, int first, int end, Picture& to) {
  if (to.width != from.width || to.height != from.height) {
    to = from;
    return false;
  }
  first = std::clamp(first, 0, from.height);
  end = std::clamp(end, first, from.height);
  const auto width = static_cast<std::ptrdiff_t>(from.width);
  std::copy(from.pixels.begin() + first * width, from.pixels.begin() + end * width,
            to.pixels.begin() + first * width);
  return true;
}

}  // namespace

std::string AidsPresenter::Shown() const {
  if (!Active()) return {};
  return StatusText(status_, now_()) + "|" +
         std::to_string(aids_.marker_row());
}

void AidsPresenter::HandOnWhole() {
  shown_ = Shown();
  if (shown_.empty()) {
    next_.Upload(base_, 0, base_.height);
    return;
  }
  if (base_.width >= kAidsMinimumWidth) {
    // A frame at the window's width already (the window's every frame while the text
    // moves): the aids go over the kept picture itself, and what they cover is put back
    // once the next presenter has taken it.
    DrawOverKept();
    return;
  }
  ScaleForAids(base_, composed_);
  DrawReadingAids(status_, now_(), aids_.marker_row(), composed_);
  next_.Upload(composed_, 0, composed_.height);
}

void AidsPresenter::DrawOverKept() {
  const AidsRows rows = RowsOfAids(base_.width, base_.height, aids_.marker_row());
  const auto width = static_cast<std::ptrdiff_t>(base_.width);
  const auto begin = [&](int row) { return base_.pixels.begin() + row * width; };
  under_.assign(begin(rows.marker_first), begin(rows.marker_end));
  under_.insert(under_.end(), begin(rows.strip_first), begin(rows.strip_end));
  DrawReadingAids(status_, now_(), aids_.marker_row(), base_);
  next_.Upload(base_, 0, base_.height);
  const auto marker_rows = (rows.marker_end - rows.marker_first) * width;
  std::copy(under_.begin() + marker_rows, under_.end(), begin(rows.strip_first));
  std::copy(under_.begin(), under_.begin() + marker_rows, begin(rows.marker_first));
}
void AidsPresenter::Upload(const Picture& picture, int first_row, int end_row) {
  if (!aids_.enabled() && shown_.empty()) {
    // Nothing is drawn over the picture, nor is any to be taken away.
    have_base_ = false;
    next_.Upload(picture, first_row, end_row);
    return;
  }
  // A picture comes whole, whatever rows changed: one kept from before the aids were on
  // is made whole again from it.
  const bool rows_only = have_base_ && KeepRows(picture, first_row, end_row, base_);
  if (!have_base_) base_ = picture;
  have_base_ = true;
  if (rows_only && shown_.empty() && !Active()) {
    next_.Upload(picture, first_row, end_row);
    return;
  }
  HandOnWhole();
}

bool AidsPresenter::NeedsPresent() const { return next_.NeedsPresent() || Shown() != shown_; }

void AidsPresenter::Present() {
  if (Shown() != shown_ && have_base_) HandOnWhole();
  next_.Present();
}

}  // namespace marquee
