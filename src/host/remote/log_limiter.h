// At most one line a minute on standard error about what a remote sent that was
// dropped (a malformed packet, a flood): a hostile or broken client must not be able to
// fill the log. What was dropped meanwhile is counted and told with the next line.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "machine/types.h"

namespace marquee {

class LogLimiter {
 public:
  static constexpr Nanos kInterval = 60 * kSecond;

  // `write` takes a whole line (without its newline); `clock` is any steady clock.
  LogLimiter(std::function<void(const std::string&)> write, std::function<Nanos()> clock)
      : write_(std::move(write)), clock_(std::move(clock)) {}

  // Any thread. Writes "marquee: <what>" (with the count of lines held back since the
  // last one) when a minute has passed since the last line, else counts it.
  void Note(const std::string& what);
  std::uint64_t noted() const;  // every Note, written or not

 private:
  mutable std::mutex mutex_;
  std::function<void(const std::string&)> write_;
  std::function<Nanos()> clock_;
  bool written_ = false;
  Nanos last_ = 0;
  std::uint64_t held_back_ = 0;
  std::uint64_t noted_ = 0;
};

}  // namespace marquee
