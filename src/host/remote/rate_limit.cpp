#include "host/remote/rate_limit.h"

#include <algorithm>

namespace marquee {

bool RateLimit::Allow(Nanos now) {
  if (last_ >= 0 && now > last_) {
    tokens_ = std::min<double>(burst_, tokens_ + static_cast<double>(now - last_) * per_second_ / kSecond);
  }
  if (last_ < 0 || now > last_) last_ = now;
  if (tokens_ >= 1.0) {
    tokens_ -= 1.0;
    return true;
  }
  ++dropped_;
  return false;
}

}  // namespace marquee
