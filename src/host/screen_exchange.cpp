#include "host/screen_exchange.h"

#include <utility>

namespace marquee {

void ScreenExchange::Wake(std::unique_lock<std::mutex>& lock) {
  const bool send = !woken_ && wake_;
  woken_ = true;
  lock.unlock();
  if (send) wake_();
}

void ScreenExchange::Publish(const ScreenSnapshot& snapshot) {
  std::unique_lock lock(mutex_);
  // The slot holds the window's last picture after a take: assigning reuses its room.
  slot_ = snapshot;
  fresh_ = true;
  Wake(lock);
}

void ScreenExchange::Finish() {
  std::unique_lock lock(mutex_);
  finished_ = true;
  woken_ = false;  // the end is always told
  Wake(lock);
}

bool ScreenExchange::TakeNewest(ScreenSnapshot& into) {
  std::lock_guard lock(mutex_);
  woken_ = false;
  if (!fresh_) return false;
  std::swap(into, slot_);
  fresh_ = false;
  return true;
}

bool ScreenExchange::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

}  // namespace marquee
