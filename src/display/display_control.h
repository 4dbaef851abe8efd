#pragma once

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// F2, F3 and the mouse buttons start the prompter display at CurrentLine (the editor
// sets it first). An empty script gets a beep and nothing else; a display font that
// cannot be read gets a beep and the editor again. Leaving sets CurrentLine to the line
// above the one coming in. Continues with DrawEditorScreen.
Next StartDisplay(Machine& machine, Session& session);

}  // namespace marquee
