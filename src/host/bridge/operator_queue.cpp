#include "host/bridge/operator_queue.h"

#include <utility>

namespace marquee {

void OperatorQueue::Push(const OperatorAction& action) {
  bool send = false;
  {
    std::lock_guard lock(mutex_);
    actions_.push_back(action);
    send = !woken_ && wake_;
    woken_ = true;
  }
  if (send) wake_();
}

bool OperatorQueue::Take(const OperatorSink& carry_out) {
  taking_.clear();
  {
    std::lock_guard lock(mutex_);
    std::swap(taking_, actions_);
    woken_ = false;
  }
  for (const OperatorAction& action : taking_) carry_out(action);
  return !taking_.empty();
}

}  // namespace marquee
