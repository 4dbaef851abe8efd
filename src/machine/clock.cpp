#include "machine/clock.h"

#include <cmath>

namespace marquee {

double ScanLineRate(AdapterKind adapter, std::uint8_t mode) {
  switch (adapter) {
    case AdapterKind::Vga: return 31469.0;
    case AdapterKind::Cga: return 15700.0;
    case AdapterKind::Ega:
      return (mode == 0x04 || mode == 0x06 || mode == 0x0D) ? 15700.0 : 21850.0;
    case AdapterKind::EgaMono:
    case AdapterKind::Mda: return 18432.0;
  }
  return 31469.0;
}

Nanos Clock::LinesToNanos(std::int64_t lines) const {
  return static_cast<Nanos>(std::llround(static_cast<double>(lines) * 1e9 / line_rate_));
}

void Clock::Pass(Nanos duration) {
  activity_.Note();
  if (duration <= 0) return;
  now_ += duration;
  if (source_) source_->WaitUntil(now_);
}

void Clock::WaitLines(std::int64_t lines) {
  if (lines <= 0) {
    activity_.Note();
    return;
  }
  Pass(LinesToNanos(lines));
}

void Clock::WaitRetraceStarts(std::int64_t n) {
  if (n <= 0) return;
  const double period = 1e9 / line_rate_;
  // A timeline that stands on a line start (up to rounding) counts as at that start.
  const auto current =
      static_cast<std::int64_t>(std::floor((static_cast<double>(now_) + 0.5) / period));
  const auto target = static_cast<Nanos>(std::llround(static_cast<double>(current + n) * period));
  Pass(target > now_ ? target - now_ : 0);
}

void Clock::ChargeVideoBus(std::int64_t bytes) { Pass(bytes * kVideoBusByte); }

}  // namespace marquee
