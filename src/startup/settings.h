// The seven settings and their file SETUP.DAT: one text line of seven integers in the
// current directory.
#pragma once

#include <string>
#include <string_view>

#include "session.h"

namespace marquee {

// Reads SETUP.DAT from the current directory. Never fails visibly: a missing, short or
// out-of-range file gives the defaults (the two spares keep what they held).
void ReadSettings(Settings& settings);
// Parses the bytes of a SETUP.DAT; false when they do not hold seven valid values (the
// values read so far are stored, as reading does).
bool ParseSettings(std::string_view bytes, Settings& settings);
// The file's exact bytes for these values.
std::string FormatSettings(const Settings& settings);
// Writes SETUP.DAT in the current directory, replacing the old file only when every
// byte is written. False when it could not be written.
bool WriteSettings(const Settings& settings);

}  // namespace marquee
