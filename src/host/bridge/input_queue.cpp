#include "host/bridge/input_queue.h"

#include <chrono>

namespace marquee {

void InputQueue::Push(const Event& event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  arrived_.notify_one();
}

void InputQueue::PressKey(Key key) { Push(Event{.kind = Event::Kind::Key, .key = key}); }

void InputQueue::SetMouseButton(MouseButton button, bool down) {
  Push(Event{.kind = Event::Kind::Mouse, .mouse = button, .down = down});
}

void InputQueue::Plug(bool connected) { Push(Event{.kind = Event::Kind::Plug, .down = connected}); }

void InputQueue::SetAxis(std::int16_t value) { Push(Event{.kind = Event::Kind::Axis, .value = value}); }

void InputQueue::SetButton(int button, bool down) {
  Push(Event{.kind = Event::Kind::Button, .down = down, .button = button});
}

bool InputQueue::ApplyTo(Machine& machine) {
  taking_.clear();
  {
    std::lock_guard lock(mutex_);
    std::swap(taking_, events_);
  }
  for (const Event& event : taking_) {
    switch (event.kind) {
      case Event::Kind::Key: machine.PressKey(event.key); break;
      case Event::Kind::Mouse: machine.SetMouseButton(event.mouse, event.down); break;
      case Event::Kind::Plug: machine.game_port.Plug(event.down); break;
      case Event::Kind::Axis: machine.game_port.SetAxis(event.value); break;
      case Event::Kind::Button: machine.game_port.SetButton(event.button, event.down); break;
    }
  }
  return !taking_.empty();
}

void InputQueue::WaitFor(Nanos timeout) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, std::chrono::nanoseconds(timeout), [this] { return !events_.empty(); });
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
