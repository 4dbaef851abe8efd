// The question asked on Esc in the editor: save first, leave without saving, or stay.
#pragma once

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// Draws the box over the visible page and waits for Y, N or Esc (any case). Y opens the
// save dialog that ends the program once the file is written, N ends the program
// without saving, Esc goes back to the editor (whose redraw removes the box).
Next SaveQuestion(Machine& machine, Session& session);

// F5: a text that changed since the start or the last save or load is not thrown away
// unasked. The same box asks first: Y opens the save dialog, whose completed save opens
// the load dialog; N opens the load dialog without saving; Esc goes back to the editor.
// An unchanged text goes to the load dialog at once.
Next LoadAfterSaveQuestion(Machine& machine, Session& session);

}  // namespace marquee
