#include "display/pad_controls.h"

#include "display/live_controls.h"

namespace marquee {

namespace {

constexpr int kPauseButton = 1;
constexpr int kReverseButton = 2;
constexpr int kLeaveButton = 3;
constexpr int kOtherButton = 4;

}  // namespace

std::int16_t DelayForAxis(std::int16_t axis) {
  constexpr long span = long{GamePort::kAxisMax} - GamePort::kAxisMin;  // 65535
  const long from_fast_end = long{GamePort::kAxisMax} - axis;          // 0..65535
  return static_cast<std::int16_t>((from_fast_end * kSlowestDelay + span / 2) / span);
}

PadAction ReadPad(Machine& machine, Session& session) {
  GamePort& pad = machine.game_port;
  if (!session.settings.Joystick() || !pad.connected()) return PadAction::None;
  if (const auto axis = pad.TakeAxisMove()) session.settings.DefaultDelay = DelayForAxis(*axis);
  // Every counter is read, so that a press is not left to act later.
  const int leave = pad.ReadPresses(kLeaveButton);
  const int reverse = pad.ReadPresses(kReverseButton);
  const int pause = pad.ReadPresses(kPauseButton);
  const int other = pad.ReadPresses(kOtherButton);
  if (leave > 0) return PadAction::Leave;
  if (reverse > 0) return PadAction::Reverse;
  if (pause > 0) return PadAction::Pause;
  if (other > 0) return PadAction::Other;
  return PadAction::None;
}

}  // namespace marquee
