// Rows of a picture, as a frame's way to its output counts them: which rows changed since
// the frame before, so that only those are drawn over again and handed on.
#pragma once

#include <vector>

namespace marquee {

// Rows [first, end); empty when first >= end.
struct RowSpan {
  int first = 0;
  int end = 0;
  bool empty() const { return end <= first; }
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// A set of rows kept as spans in order, none touching another.
class RowSet {
 public:
  RowSet() = default;
  explicit RowSet(RowSpan span) { Add(span); }

  void Add(RowSpan span);
  void Add(const RowSet& rows);
  void Clear() { spans_.clear(); }
  bool empty() const { return spans_.empty(); }
  const std::vector<RowSpan>& spans() const { return spans_; }
  // The rows of a picture `height` rows high turned upside down.
  RowSet UpsideDown(int height) const;
  friend bool operator==(const RowSet&, const RowSet&) = default;

 private:
  std::vector<RowSpan> spans_;
};

}  // namespace marquee
