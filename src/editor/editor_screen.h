// The editor's three entry steps. Each ends in the key loop and returns the step the
// key loop's handler continues with.
#pragma once

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

Next StartEditor(Machine& machine, Session& session);
Next DrawEditorScreen(Machine& machine, Session& session);
Next RefreshEditor(Machine& machine, Session& session);

}  // namespace marquee
