// The rescue file: when a signal ends the program, the text is written to a new file
// beside where a save would go, so that a logout or a closed terminal loses nothing.
//
// The file holds exactly the bytes a save would write. It is called after the script
// file a save would make, with ".save" added ("TALK.T22.save", or "UNTITLED.T22.save"
// for a text that has no name yet), and never replaces anything: when that name is
// taken a number goes before ".save" ("TALK.T22.2.save"). It goes into the directory
// the file dialog would show; when that cannot be written (or is gone), into the start
// directory; when neither can take it, into the user's state directory
// (Session::RescueStateDir), made when missing, so that a locked or removed folder does
// not cost the text.
//
// Nothing is written for a text that is as the last load or save left it, or empty
// since the start: it is in its file already, and rescues of unchanged texts would only
// pile up.
#pragma once

#include <filesystem>
#include <string>

#include "machine/dos.h"
#include "session.h"

namespace marquee {

struct RescueOutcome {
  enum class Kind { NothingToSave, Written, Failed };
  Kind kind = Kind::NothingToSave;
  std::filesystem::path path;  // Written
  std::string error;           // Failed: what went wrong, for the message
};

RescueOutcome WriteRescueFile(const Dos& dos, const Session& session);

// The state directory the rescue falls back on, from the environment's values of
// XDG_STATE_HOME and HOME (either may be null): empty when neither names an absolute
// directory.
std::filesystem::path RescueStateDirectory(const char* xdg_state_home, const char* home);

// The host file name of the rescue file for `file_name` (the editor's FileName) and
// attempt `n` (1, 2, ...).
std::string RescueFileName(std::string_view file_name, int n);

}  // namespace marquee
