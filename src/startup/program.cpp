#include "startup/program.h"

#include <ostream>
#include <sstream>

#include "editor/editor_screen.h"
#include "startup/startup.h"

namespace marquee {

int RunProgram(Machine& machine, Session& session, std::string_view command_tail,
               std::ostream& console, std::ostream& errors) {
  Next next = RunStartup(machine, session, command_tail, console, errors);
  for (;;) {
    switch (next) {
      case Next::StartEditor: next = StartEditor(machine, session); break;
      case Next::DrawEditorScreen: next = DrawEditorScreen(machine, session); break;
      case Next::RefreshEditor: next = RefreshEditor(machine, session); break;
      case Next::EndProgram: return session.exit_status;
    }
  }
}

int RunProgram(Machine& machine, Session& session, std::string_view command_tail) {
  std::ostringstream unused;
  return RunProgram(machine, session, command_tail, unused, unused);
}

}  // namespace marquee
