// The program is a chain of screens. Every screen returns the editor entry step it
// continues with; one loop dispatches it, so the stack stays flat however long the run.
#pragma once

namespace marquee {

enum class Next { StartEditor, DrawEditorScreen, RefreshEditor, EndProgram };

}  // namespace marquee
