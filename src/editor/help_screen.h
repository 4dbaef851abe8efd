#pragma once

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// F1 the key help screen; leaves through StartEditor.
Next ShowHelp(Machine& machine, Session& session);

}  // namespace marquee
