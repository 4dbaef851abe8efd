// Stub bodies until the editing operations land.
#include "editor/editing.h"

namespace marquee {

EditResult TypeCharacter(Machine&, Session&, std::uint8_t) { return EditResult::KeyLoop; }
EditResult PressEnter(Machine&, Session&) { return EditResult::KeyLoop; }
EditResult PressBackspace(Machine&, Session&) { return EditResult::KeyLoop; }
EditResult PressDel(Machine&, Session&) { return EditResult::KeyLoop; }
EditResult EraseLine(Machine&, Session&) { return EditResult::KeyLoop; }
EditResult InsertLine(Machine&, Session&, bool) { return EditResult::KeyLoop; }
EditResult JustifyLine(Machine&, Session&) { return EditResult::KeyLoop; }
EditResult MoveCursor(Machine&, Session&, std::uint8_t) { return EditResult::KeyLoop; }
EditResult ToggleTypeover(Machine&, Session&) { return EditResult::KeyLoop; }

}  // namespace marquee
