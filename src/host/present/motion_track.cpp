#include "host/present/motion_track.h"

#include <algorithm>
#include <cstdlib>

namespace marquee {

MotionTracker::MotionTracker(int first_column, int end_column, int max_shift)
    : first_column_(first_column), end_column_(end_column), max_shift_(max_shift) {}

std::vector<std::uint64_t> MotionTracker::Fingerprints(const Picture& frame) const {
  std::vector<std::uint64_t> rows(static_cast<std::size_t>(frame.height));
  const int x0 = std::clamp(first_column_, 0, frame.width);
  const int x1 = std::clamp(end_column_, x0, frame.width);
  for (int y = 0; y < frame.height; ++y) {
    // FNV-1a over the strip's pixels.
    std::uint64_t h = 1469598103934665603ull;
    const std::uint32_t* row = &frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width)];
    for (int x = x0; x < x1; ++x) {
      h = (h ^ row[x]) * 1099511628211ull;
    }
    rows[static_cast<std::size_t>(y)] = h;
  }
  return rows;
}

std::optional<int> MotionTracker::Track(const Picture& frame) {
  std::vector<std::uint64_t> rows = Fingerprints(frame);
  // The background is the row fingerprint seen most often.
  std::vector<std::uint64_t> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  std::uint64_t blank = 0;
  std::size_t best_run = 0;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    if (j - i > best_run) {
      best_run = j - i;
      blank = sorted[i];
    }
    i = j;
  }

  std::optional<int> result;
  if (!previous_.empty() && previous_.size() == rows.size() && blank == previous_blank_) {
    const int height = static_cast<int>(rows.size());
    int best_shift = 0;
    int best_score = 0;
    for (int d = -max_shift_; d <= max_shift_; ++d) {
      int score = 0;
      for (int y = std::max(0, -d); y < height && y + d < height; ++y) {
        const std::uint64_t r = rows[static_cast<std::size_t>(y)];
        if (r != blank && r == previous_[static_cast<std::size_t>(y + d)]) ++score;
      }
      if (score > best_score ||
          (score == best_score && score > 0 && std::abs(d - last_shift_) < std::abs(best_shift - last_shift_))) {
        best_score = score;
        best_shift = d;
      }
    }
    if (best_score > 0) {
      result = best_shift;
      last_shift_ = best_shift;
      position_ += best_shift;
    }
  }
  previous_ = std::move(rows);
  previous_blank_ = blank;
  return result;
}

}  // namespace marquee
