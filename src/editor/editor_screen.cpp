// Stub bodies until the editor screen lands.
#include "editor/editor_screen.h"

namespace marquee {

Next StartEditor(Machine&, Session&) { return Next::EndProgram; }
Next DrawEditorScreen(Machine&, Session&) { return Next::EndProgram; }
Next RefreshEditor(Machine&, Session&) { return Next::EndProgram; }

}  // namespace marquee
