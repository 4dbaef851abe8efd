#include "screen/cursor.h"

namespace marquee {

void HideTextCursor(Machine& machine) {
  machine.video.SetCursorPosition(0, 0);
  machine.video.SetCursorShape(0x20, 0);
}

void ShowTextCursor(Machine& machine, int row, int col, std::int16_t first, std::int16_t last) {
  machine.video.SetCursorPosition(row - 1, col - 1);
  machine.video.SetCursorShape(static_cast<std::uint8_t>(first & 0x1F),
                               static_cast<std::uint8_t>(last & 0x1F));
}

}  // namespace marquee
