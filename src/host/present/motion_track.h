// Measures how far the picture's content moved between two frames, from the pictures
// alone: each row of a strip is reduced to a fingerprint, and the shift that lines up
// the most rows that are not plain background is the displacement. Summed over frames
// it is the content's position; it knows nothing of how the frames were made.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/screen_picture.h"

namespace marquee {

class MotionTracker {
 public:
  // Compares columns [first_column, end_column) of each frame; shifts up to max_shift rows.
  MotionTracker(int first_column, int end_column, int max_shift);

  // The rows the content moved up (negative: down) since the frame before; nullopt for
  // the first frame and when no content row could be matched.
  std::optional<int> Track(const Picture& frame);
  // The sum of the displacements so far.
  std::int64_t position() const { return position_; }

 private:
  std::vector<std::uint64_t> Fingerprints(const Picture& frame) const;

  int first_column_;
  int end_column_;
  int max_shift_;
  std::vector<std::uint64_t> previous_;
  std::uint64_t previous_blank_ = 0;
  int last_shift_ = 0;
  std::int64_t position_ = 0;
};

}  // namespace marquee
