// The editing operations the key loop runs for typed characters, Enter, Backspace and
// the editing and movement keys. Each works in place on the text buffer and the editor
// state and tells the key loop what comes next.
#pragma once

#include <cstdint>

#include "machine/machine.h"
#include "session.h"

namespace marquee {

enum class EditResult {
  Refresh,              // redraw the editor (RefreshEditor)
  KeyLoop,              // back to the key loop without redrawing
  HandOnAltD,           // dispatch Alt+D as if it had been pressed
  HandOnAltIFromEnter,  // dispatch Alt+I, marked as coming from Enter
};

EditResult TypeCharacter(Machine& machine, Session& session, std::uint8_t ch);
EditResult PressEnter(Machine& machine, Session& session);
EditResult PressBackspace(Machine& machine, Session& session);
EditResult PressDel(Machine& machine, Session& session);
EditResult EraseLine(Machine& machine, Session& session);                    // Alt+D
EditResult InsertLine(Machine& machine, Session& session, bool from_enter);  // Alt+I
EditResult JustifyLine(Machine& machine, Session& session);                  // Alt+J
// Home, End, Ctrl+Home, Ctrl+End, Left, Right, Up, Down, PgUp, PgDn by scan code.
EditResult MoveCursor(Machine& machine, Session& session, std::uint8_t scan);
EditResult ToggleTypeover(Machine& machine, Session& session);               // Ins

}  // namespace marquee
