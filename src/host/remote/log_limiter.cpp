#include "host/remote/log_limiter.h"

namespace marquee {

void LogLimiter::Note(const std::string& what) {
  std::string line;
  {
    const std::lock_guard lock(mutex_);
    ++noted_;
    const Nanos now = clock_();
    if (written_ && now - last_ < kInterval) {
      ++held_back_;
      return;
    }
    line = "marquee: " + what;
    if (held_back_ > 0) {
      line += " (and " + std::to_string(held_back_) + " more dropped in the last minute)";
    }
    written_ = true;
    last_ = now;
    held_back_ = 0;
  }
  write_(line);
}

std::uint64_t LogLimiter::noted() const {
  const std::lock_guard lock(mutex_);
  return noted_;
}

}  // namespace marquee
