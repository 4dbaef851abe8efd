// The hardware text cursor as the program's screens use it.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace marquee {

// Parks the cursor at row 1, column 1 and makes it invisible (dialogs do this on entry).
void HideTextCursor(Machine& machine);
// Shows the cursor at a 1-based cell with the given first and last scan lines.
void ShowTextCursor(Machine& machine, int row, int col, std::int16_t first, std::int16_t last);

}  // namespace marquee
