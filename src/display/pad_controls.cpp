#include "display/pad_controls.h"

#include <cmath>

#include "display/live_controls.h"
#include "display/scroll_engine.h"
#include "display/speed_rule.h"

namespace marquee {

namespace {

constexpr int kPauseButton = 1;
constexpr int kReverseButton = 2;
constexpr int kLeaveButton = 3;
constexpr int kNextSectionButton = 4;

// The delay the settings start with: the top of the axis is four times its speed.
constexpr std::int16_t kDefaultDelay = 30;
constexpr double kTopOverDefault = 4.0;

bool FastScroll(const Session& session) { return session.startup.FastScroll == 1; }

}  // namespace

AxisSpeeds AxisSpeedRange(const Machine& machine, const Session& session) {
  const DisplayScreen screen = ScreenFor(session);
  return {LinesPerMinute(machine, screen, FastScroll(session), kSlowestDelay),
          kTopOverDefault * LinesPerMinute(machine, screen, FastScroll(session), kDefaultDelay)};
}

std::int16_t DelayForAxis(std::int16_t axis, const Machine& machine, const Session& session) {
  constexpr double span = double{GamePort::kAxisMax} - GamePort::kAxisMin;  // 65535
  const double share = (static_cast<double>(axis) - GamePort::kAxisMin) / span;          // 0..1
  const AxisSpeeds range = AxisSpeedRange(machine, session);
  const double wanted = range.slowest + share * (range.fastest - range.slowest);
  const DisplayScreen screen = ScreenFor(session);
  std::int16_t best = kSlowestDelay;
  double best_distance = std::abs(LinesPerMinute(machine, screen, FastScroll(session), best) - wanted);
  const int row_step = RowStep(kSlowestDelay, FastScroll(session));
  for (std::int16_t delay = kSlowestDelay - 1; delay >= kFastestDelay; --delay) {
    // Only the delays that step as End's does: below 10 the display moves two rows a
    // step and draws every second glyph row, and those speeds start again below the
    // one-row ones (delay 9 is slower than 13).
    if (RowStep(delay, FastScroll(session)) != row_step) continue;
    const double distance = std::abs(LinesPerMinute(machine, screen, FastScroll(session), delay) - wanted);
    if (distance < best_distance) {
      best = delay;
      best_distance = distance;
    }
  }
  return best;
}

PadAction ReadPad(Machine& machine, Session& session) {
  GamePort& pad = machine.game_port;
  if (!session.settings.Joystick() || !pad.connected()) return PadAction::None;
  if (const auto axis = pad.TakeAxisMove()) {
    session.settings.DefaultDelay = DelayForAxis(*axis, machine, session);
    machine.prompter.SetDelay(session.settings.DefaultDelay);
  }
  // Every counter is read, so that a press is not left to act later.
  const int leave = pad.ReadPresses(kLeaveButton);
  const int reverse = pad.ReadPresses(kReverseButton);
  const int pause = pad.ReadPresses(kPauseButton);
  const int next = pad.ReadPresses(kNextSectionButton);
  if (leave > 0) return PadAction::Leave;
  if (reverse > 0) return PadAction::Reverse;
  if (pause > 0) return PadAction::Pause;
  if (next > 0) return PadAction::NextSection;
  return PadAction::None;
}

}  // namespace marquee
