// Stub body until this screen lands.
#include "editor/help_screen.h"

namespace marquee {

Next ShowHelp(Machine&, Session&) { return Next::StartEditor; }

}  // namespace marquee
