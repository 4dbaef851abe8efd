// The headless script's dumps as files: the visible screen (machine/screen_dump.h) and
// the picture a window shows with its reading aids on.
#pragma once

#include <filesystem>
#include <string>

#include "machine/machine.h"

namespace marquee {

// Writes NAME.txt and NAME.attr (text modes) or NAME.ppm (graphics), and always
// NAME.cursor, into `dir`. Returns false when a file cannot be written.
bool WriteScreenDump(const Machine& machine, const std::filesystem::path& dir,
                     const std::string& name, std::string* error);
// The picture a window shows with its reading aids on (host/overlay/reading_aids.h), the
// marker at its first height: the visible screen scaled, with the aids drawn over it
// while the prompter display is on screen, and the countdown's digits while one runs.
// Written as NAME.ppm.
bool WriteAidsDump(const Machine& machine, const std::filesystem::path& dir,
                   const std::string& name, std::string* error);

// The reading aids' strip as text (host/overlay/reading_aids.h StatusText), a line, as
// NAME.strip: what a remote's status must agree with.
bool WriteStripDump(const Machine& machine, const std::filesystem::path& dir,
                    const std::string& name, std::string* error);

}  // namespace marquee
