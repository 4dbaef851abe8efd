// The whole program: start-up, then the chain of screens until the program ends.
#pragma once

#include <string_view>

#include "machine/machine.h"
#include "session.h"

namespace marquee {

// Runs the program with its command tail; returns the exit status.
int RunProgram(Machine& machine, Session& session, std::string_view command_tail);

}  // namespace marquee
