// The whole program: start-up, then the chain of screens until the program ends.
#pragma once

#include <iosfwd>
#include <string_view>

#include "machine/machine.h"
#include "session.h"

namespace marquee {

// Runs the program with its command tail; returns the exit status. What the program
// has to say outside its screen (the unsupported-adapter message) also goes to
// `console`, the process's standard output; an error outside the screen (a file named
// with --open that cannot be read) goes to `errors`, the process's standard error.
int RunProgram(Machine& machine, Session& session, std::string_view command_tail,
               std::ostream& console, std::ostream& errors);
// The same without a console: the messages show on the machine's screen only.
int RunProgram(Machine& machine, Session& session, std::string_view command_tail);

}  // namespace marquee
