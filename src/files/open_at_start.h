// A file named when the program starts (--open): loaded before the editor first shows,
// as F5 would load it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "machine/machine.h"
#include "session.h"

namespace marquee {

// The DOS path of a host file: on the mapped drive whose directory holds it most
// closely. None when no drive holds it or one of its names has no code page 437 form.
std::optional<std::string> DosPathOfHostFile(const Dos& dos, const std::filesystem::path& host_file);

// Loads session.OpenAtStart when it is set. A file that cannot be read leaves an empty
// text; why is said in one line on `errors` and the name shown once in the editor's
// notice field.
void OpenFileAtStart(Machine& machine, Session& session, std::ostream& errors);

}  // namespace marquee
