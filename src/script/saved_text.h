// The text lines as the last save or load left them (all blank at the start), to tell
// whether the text has changed since: a load asks before it replaces a changed text.
#pragma once

#include <vector>

#include "script/text_buffer.h"

namespace marquee {

class SavedText {
 public:
  // The text lines of `buffer` are now the saved ones.
  void Remember(const TextBuffer& buffer);
  // Whether a text line of `buffer` differs from the saved ones. Typing a character and
  // erasing it again is no change.
  bool ChangedIn(const TextBuffer& buffer) const;

 private:
  std::vector<LineText> lines_;  // kFirstTextLine..kLastTextLine; empty while all blank
};

}  // namespace marquee
