#include "host/bridge/input_queue.h"

#include <chrono>

namespace marquee {

void InputQueue::Push(const InputEvent& event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  arrived_.notify_one();
}

void InputQueue::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  arrived_.notify_one();
}

bool InputQueue::ApplyTo(Machine& machine) {
  taking_.clear();
  {
    std::lock_guard lock(mutex_);
    std::swap(taking_, events_);
    woken_ = false;
  }
  for (const InputEvent& event : taking_) ApplyInputEvent(machine, event);
  return !taking_.empty();
}

void InputQueue::WaitFor(Nanos timeout) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, std::chrono::nanoseconds(timeout), [this] { return woken_ || !events_.empty(); });
}

void QueuedInput::PollEvents() {
  queue_.ApplyTo(machine_);
  if (after_) after_();
}

void QueuedInput::WaitEvents(Nanos timeout) {
  queue_.WaitFor(timeout);
  PollEvents();
}

}  // namespace marquee
