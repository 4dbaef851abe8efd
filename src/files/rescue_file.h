// The rescue file: when a signal ends the program, the text is written to a new file
// beside where a save would go, so that a logout or a closed terminal loses nothing.
//
// The file holds exactly the bytes a save would write. It is called after the script
// file a save would make, with ".save" added ("TALK.T22.save", or "UNTITLED.T22.save"
// for a text that has no name yet), and never replaces anything: when that name is
// taken a number goes before ".save" ("TALK.T22.2.save"). It goes into the directory
// the file dialog would show; when that cannot be written, into the start directory.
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

// The host file name of the rescue file for `file_name` (the editor's FileName) and
// attempt `n` (1, 2, ...).
std::string RescueFileName(std::string_view file_name, int n);

}  // namespace marquee
