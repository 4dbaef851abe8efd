#include "host/present/row_set.h"

#include <algorithm>

namespace marquee {

void RowSet::Add(RowSpan span) {
  if (span.empty()) return;
  // Spans that overlap or touch the new one merge with it.
  auto first = std::find_if(spans_.begin(), spans_.end(),
                            [&](const RowSpan& s) { return s.end >= span.first; });
  auto last = first;
  while (last != spans_.end() && last->first <= span.end) {
    span.first = std::min(span.first, last->first);
    span.end = std::max(span.end, last->end);
    ++last;
  }
  first = spans_.erase(first, last);
  spans_.insert(first, span);
}

void RowSet::Add(const RowSet& rows) {
  for (const RowSpan& span : rows.spans_) Add(span);
}

RowSet RowSet::UpsideDown(int height) const {
  RowSet turned;
  for (auto it = spans_.rbegin(); it != spans_.rend(); ++it) {
    turned.spans_.push_back(RowSpan{height - it->end, height - it->first});
  }
  return turned;
}

}  // namespace marquee
