#include "machine/machine.h"

namespace marquee {

Machine::Machine(const MachineConfig& config)
    : memory(activity),
      clock(activity),
      video(config.adapter, memory, bios, clock),
      mouse(config.mouse),
      dos(activity) {}

void Machine::AttachHost(HostPort* host) {
  host_ = host;
  clock.SetTimeSource(host);
  speaker.SetSink(host);
}

void Machine::BeginPoll() {
  if (activity.count() != activity_at_last_poll_) idle_run_ = 0;
  const bool yield = idle_run_ >= kIdlePollsBeforeYield;
  if (host_) host_->OnPoll(yield);
}

void Machine::EndPoll(bool found_input) {
  idle_run_ = found_input ? 0 : idle_run_ + 1;
  activity_at_last_poll_ = activity.count();
}

std::optional<Key> Machine::KeyWaiting() {
  BeginPoll();
  auto key = keyboard.Peek();
  EndPoll(key.has_value());
  return key;
}

Key Machine::ReadKey() {
  for (;;) {
    if (KeyWaiting()) return *keyboard.Pop();
  }
}

std::uint16_t Machine::MouseReset() { return mouse.ButtonCount(); }

std::uint16_t Machine::MouseButtonStatus() {
  BeginPoll();
  const std::uint16_t status = mouse.ButtonStatus();
  // A button held as it was at the last reading is no new input: a loop that waits for
  // a held button to be released (or for the other to follow) must not spin the host.
  EndPoll(status != 0 && status != last_button_status_);
  last_button_status_ = status;
  return status;
}

std::uint16_t Machine::MousePressCount(MouseButton button) {
  BeginPoll();
  const std::uint16_t count = mouse.ReadPressCount(button);
  EndPoll(count != 0);
  return count;
}

void Machine::PressKey(Key key) {
  if (!keyboard.Push(key)) speaker.Beep();
}

}  // namespace marquee
