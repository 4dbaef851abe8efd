// The end of a run without saving: back to the start directory, a clean text screen.
#pragma once

#include <string>
#include <string_view>

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// The start directory as it is handed to the directory change: without its final
// backslash, except at a drive's root ("C:\" stays as it is).
std::string DirectoryToRestore(std::string_view start_dir);

// Selects the start drive, changes to the start directory (a failure is ignored),
// leaves a cleared white-on-black text screen and ends the program with status 0.
Next ExitSequence(Machine& machine, Session& session);

}  // namespace marquee
