// The ways out of the file dialog: back to the start directory and the editor, and the
// disk error report that every failing disk operation of the dialog ends in.
#pragma once

#include <string>
#include <string_view>

#include "files/dos_file.h"
#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// A directory as DOS's change-directory call wants it: without its final "\", except a
// drive's root ("C:\"), which keeps it.
std::string DirectoryArgument(std::string_view path);

// Makes StartDir's drive the current drive and changes to StartDir; errors are ignored.
void ReturnToStartDirectory(Machine& machine, const Session& session);

// Remembers the current drive and directory in BrowsePath, returns to the start
// directory, ends the save-then-exit request and continues with StartEditor.
Next LeaveFileDialog(Machine& machine, Session& session);

// Closes `open_file` (if given and open), shows the two lines of the disk error in the
// top box, waits RetraceDelay 3000, returns to the start directory (which BrowsePath
// then names) and leaves the dialog.
Next DiskErrorReport(Machine& machine, Session& session, DosFile* open_file);

}  // namespace marquee
