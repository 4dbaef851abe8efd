// Stub body until this screen lands.
#include "display/display_control.h"

namespace marquee {

Next StartDisplay(Machine&, Session&) { return Next::DrawEditorScreen; }

}  // namespace marquee
