#include "host/clock/real_time.h"

#include <cerrno>

namespace marquee {

namespace {

Nanos ToNanos(const timespec& t) { return static_cast<Nanos>(t.tv_sec) * kSecond + t.tv_nsec; }

}  // namespace

RealTime::RealTime() { clock_gettime(CLOCK_MONOTONIC, &origin_); }

Nanos RealTime::Now() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return ToNanos(now) - ToNanos(origin_);
}

void RealTime::SleepUntil(Nanos deadline) const {
  const Nanos absolute = ToNanos(origin_) + deadline;
  timespec target{};
  target.tv_sec = static_cast<time_t>(absolute / kSecond);
  target.tv_nsec = static_cast<long>(absolute % kSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
}

}  // namespace marquee
