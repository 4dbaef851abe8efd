// A client's commands a second, as a bucket of tokens: a burst of up to `burst`, then
// `per_second` on average; a command without a token is dropped (and counted).
#pragma once

#include <cstdint>

#include "machine/types.h"

namespace marquee {

class RateLimit {
 public:
  static constexpr int kCommandsPerSecond = 20;
  static constexpr int kBurst = 20;

  explicit RateLimit(int per_second = kCommandsPerSecond, int burst = kBurst)
      : per_second_(per_second), burst_(burst), tokens_(static_cast<double>(burst)) {}

  // A command at `now` (any steady clock, never going back): true when it may run.
  bool Allow(Nanos now);
  std::uint64_t dropped() const { return dropped_; }

 private:
  int per_second_;
  int burst_;
  double tokens_;
  Nanos last_ = -1;
  std::uint64_t dropped_ = 0;
};

}  // namespace marquee
