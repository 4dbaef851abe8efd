#include "host/bridge/screen_exchange.h"

#include <utility>

namespace marquee {

void ScreenExchange::Wake(std::unique_lock<std::mutex>& lock) {
  const bool send = !woken_ && wake_;
  woken_ = true;
  lock.unlock();
  if (send) wake_();
}

void ScreenExchange::Publish(ScreenSnapshot& snapshot) {
  std::unique_lock lock(mutex_);
  snapshot.serial = ++published_serial_;
  // The slot holds the window's last snapshot after a take (or a publication it never
  // took): the publisher renders the next into its room.
  std::swap(slot_, snapshot);
  fresh_ = true;
  marks_fresh_ = false;
  Wake(lock);
}

void ScreenExchange::PublishMarks(bool step_under_way, const PrompterStatus& prompter) {
  std::unique_lock lock(mutex_);
  if (published_serial_ == 0) return;  // nothing they could go with
  if (fresh_) {
    slot_.step_under_way = step_under_way;
    slot_.prompter = prompter;
  } else {
    under_way_ = step_under_way;
    prompter_ = prompter;
    marks_fresh_ = true;
  }
  Wake(lock);
}

void ScreenExchange::Finish() {
  std::unique_lock lock(mutex_);
  finished_ = true;
  woken_ = false;  // the end is always told
  Wake(lock);
}

bool ScreenExchange::TakeNewest(ScreenSnapshot& into, ScreenSnapshot* before) {
  std::lock_guard lock(mutex_);
  woken_ = false;
  bool taken = false;
  if (fresh_) {
    // Three snapshots trade places, and none is copied: the one before goes back to be
    // written over.
    if (before && StepsOn(into, slot_)) std::swap(*before, into);
    std::swap(into, slot_);
    fresh_ = false;
    taken = true;
  }
  if (marks_fresh_ && into.serial == published_serial_) {
    into.step_under_way = under_way_;
    into.prompter = prompter_;
    taken = true;
  }
  marks_fresh_ = false;
  return taken;
}

bool ScreenExchange::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

}  // namespace marquee
