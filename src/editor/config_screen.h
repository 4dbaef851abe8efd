#pragma once

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// Alt+C the configuration box; leaves through RefreshEditor.
Next ConfigureSettings(Machine& machine, Session& session);

}  // namespace marquee
