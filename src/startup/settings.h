// The seven settings and their file SETUP.DAT: one text line of seven integers in the
// current directory.
#pragma once

#include <filesystem>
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

// The same for a settings file at `path` (SETUP.DAT itself is looked up in the current
// directory, allowing for a name that differs in case). ReadSettingsFile returns false
// when it fell back to the defaults.
bool ReadSettingsFile(const std::filesystem::path& path, Settings& settings);
bool WriteSettingsFile(const std::filesystem::path& path, const Settings& settings);

}  // namespace marquee
