#pragma once

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// F2, F3 and the mouse buttons the prompter display; continues with DrawEditorScreen.
Next StartDisplay(Machine& machine, Session& session);

}  // namespace marquee
