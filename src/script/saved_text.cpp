#include "script/saved_text.h"

namespace marquee {

void SavedText::Remember(const TextBuffer& buffer) {
  lines_.clear();
  if (!buffer.FirstNonBlank()) return;
  lines_.reserve(kLastTextLine - kFirstTextLine + 1);
  for (int i = kFirstTextLine; i <= kLastTextLine; ++i) lines_.push_back(buffer[i]);
}

bool SavedText::ChangedIn(const TextBuffer& buffer) const {
  if (lines_.empty()) return buffer.FirstNonBlank().has_value();
  for (int i = kFirstTextLine; i <= kLastTextLine; ++i) {
    if (!(buffer[i] == lines_[static_cast<std::size_t>(i - kFirstTextLine)])) return true;
  }
  return false;
}

}  // namespace marquee
