// Stub body until this screen lands.
#include "editor/config_screen.h"

namespace marquee {

Next ConfigureSettings(Machine&, Session&) { return Next::RefreshEditor; }

}  // namespace marquee
