#include "screen/device_services.h"

#include <algorithm>

namespace marquee {

void KeyOrMouse(Machine& machine, std::int16_t mouse_enabled, std::int16_t& ascii,
                std::int16_t& scan, std::int16_t& left_presses, std::int16_t& right_presses) {
  if (machine.KeyWaiting()) {
    const Key key = machine.ReadKey();
    ascii = key.ascii;
    scan = key.scan;
    return;
  }
  ascii = 0;
  scan = 0;
  if (mouse_enabled == 0) {
    left_presses = 0;
    right_presses = 0;
    return;
  }
  left_presses = static_cast<std::int16_t>(machine.MousePressCount(MouseButton::Left));
  right_presses = static_cast<std::int16_t>(machine.MousePressCount(MouseButton::Right));
}

void MouseButtons(Machine& machine, std::int16_t mouse_present, std::int16_t& left,
                  std::int16_t& right) {
  if (mouse_present == 0) {
    left = right = 0;
    return;
  }
  const std::uint16_t status = machine.MouseButtonStatus();
  left = (status & 1) ? -1 : 0;
  right = (status & 2) ? -1 : 0;
}

void RetraceDelay(Machine& machine, std::int16_t count) {
  if (count <= 0) return;
  machine.clock.WaitLines(25 * (static_cast<std::int64_t>(count) + 1));
}

void BlockMove(Machine& machine, std::uint16_t src_segment, std::uint16_t src_offset,
               std::uint16_t dst_segment, std::uint16_t dst_offset, const std::uint16_t& count,
               std::int16_t backwards) {
  const std::uint16_t bytes = count;
  machine.memory.Move(src_segment, src_offset, dst_segment, dst_offset, bytes, backwards != 0);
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
