#include "host/overlay/flip_presenter.h"

#include <algorithm>

namespace marquee {

std::pair<int, int> FlipRows(const Picture& picture, int first_row, int end_row, Picture& flipped) {
  if (flipped.width != picture.width || flipped.height != picture.height) {
    flipped.width = picture.width;
    flipped.height = picture.height;
    flipped.pixels.resize(picture.pixels.size());
    first_row = 0;
    end_row = picture.height;
  }
  first_row = std::clamp(first_row, 0, picture.height);
  end_row = std::clamp(end_row, first_row, picture.height);
  const auto width = static_cast<std::ptrdiff_t>(picture.width);
  for (int y = first_row; y < end_row; ++y) {
    const auto src = picture.pixels.begin() + y * width;
    std::copy(src, src + width, flipped.pixels.begin() + (picture.height - 1 - y) * width);
  }
  return {picture.height - end_row, picture.height - first_row};
}

void FlipPresenter::Upload(const Picture& picture, int first_row, int end_row) {
  const auto [first, end] = FlipRows(picture, first_row, end_row, flipped_);
  next_.Upload(flipped_, first, end);
}

}  // namespace marquee
