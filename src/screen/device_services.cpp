#include "screen/device_services.h"

#include <algorithm>

namespace marquee {

void KeyOrMouse(Machine& machine, bool mouse_enabled, std::int16_t& ascii, std::int16_t& scan,
                std::int16_t& left_presses, std::int16_t& right_presses) {
  if (machine.KeyWaiting()) {
    const Key key = machine.ReadKey();
    ascii = key.ascii;
    scan = key.scan;
    return;
  }
  ascii = 0;
  scan = 0;
  if (!mouse_enabled) {
    left_presses = 0;
    right_presses = 0;
    return;
  }
  left_presses = static_cast<std::int16_t>(machine.MousePressCount(MouseButton::Left));
  right_presses = static_cast<std::int16_t>(machine.MousePressCount(MouseButton::Right));
}

HeldButtons MouseButtons(Machine& machine, bool mouse_present) {
  if (!mouse_present) return {};
  const std::uint16_t status = machine.MouseButtonStatus();
  return {(status & 1) != 0, (status & 2) != 0};
}

namespace {
std::int64_t RetraceDelayLines(std::int16_t count) { return 25 * (static_cast<std::int64_t>(count) + 1); }
}  // namespace

void RetraceDelay(Machine& machine, std::int16_t count) {
  if (count <= 0) return;
  machine.clock.WaitLines(RetraceDelayLines(count));
}

Nanos RetraceDelayTime(const Machine& machine, std::int16_t count) {
  return count <= 0 ? 0 : machine.clock.LinesToNanos(RetraceDelayLines(count));
}

void BlockMove(Machine& machine, std::uint16_t src_segment, std::uint16_t src_offset,
               std::uint16_t dst_segment, std::uint16_t dst_offset, std::uint16_t count,
               MoveDirection direction) {
  const std::uint16_t bytes = count;
  const bool backwards = direction == MoveDirection::Downward;
  machine.memory.Move(src_segment, src_offset, dst_segment, dst_offset, bytes, backwards);
  const std::int64_t moved = backwards ? (bytes / 2) * 2 : bytes;
  const int touches = (Memory::IsVideo(src_segment) ? 1 : 0) + (Memory::IsVideo(dst_segment) ? 1 : 0);
  if (touches > 0 && moved > 0) machine.clock.ChargeVideoBus(moved * touches);
}

void ReverseString(std::string& s) { std::reverse(s.begin(), s.end()); }

std::string ReadKeyText(Machine& machine) {
  if (!machine.KeyWaiting()) return {};
  const Key key = machine.ReadKey();
  if (key.ascii == 0) return std::string{'\0', static_cast<char>(key.scan)};
  return std::string(1, static_cast<char>(key.ascii));
}

void DiscardTypeAhead(Machine& machine) {
  for (int i = 0; i < 15; ++i) ReadKeyText(machine);
}

}  // namespace marquee
