#pragma once

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// Alt+F the search box over the editor; leaves through RefreshEditor.
Next TextSearch(Machine& machine, Session& session);

}  // namespace marquee
