// Counts the things that make a poll of the keyboard or mouse "not idle": stores into
// video memory, waits and disk operations. The machine compares the count between two
// polls to decide whether a run of polls may yield the host core.
#pragma once

#include <cstdint>

namespace marquee {

class Activity {
 public:
  void Note() { ++count_; }
  std::uint64_t count() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};

}  // namespace marquee
